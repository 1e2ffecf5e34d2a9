#include "gui/stays/formlcpro.h"

#include "core/app/database.h"
#include "core/stays/consumption.h"
#include "gui/registries/searchpanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormLcPro::TFormLcPro(Database &db, QWidget *parent)
    : TitledWindow(u"Pesquisa Produtos"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(10, 8, 10, 10);
    // The product list holds at most 25 products (searchProducts).
    m_search = new SearchPanel(
        {{u"CODIGO"_s, u"CODIGO"_s, SearchPanel::Column::Number},
         {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text},
         {u"VALOR"_s, u"VALOR"_s, SearchPanel::Column::Money}},
        [this](const QString &typed, int) { return stays::searchProducts(m_db, typed); }, body(),
        u"Digite"_s);
    m_search->setLimit(25);
    v->addWidget(m_search, 1);
    // Enter or a double click on the list, and Esc, close the window.
    connect(m_search, &SearchPanel::picked, this, [this] { accept(); });
    connect(m_search, &SearchPanel::escapePressed, this, [this] { accept(); });
    m_search->refresh();
    resize(560, 480);
    // The operator types the name at once: the window opens with the
    // keyboard in the search entry (Space types a space there).
    m_search->entry()->setFocus();
}

void TFormLcPro::done(int r)
{
    const int row = m_search->currentRow();
    m_result = row < 0 ? QString() : m_search->results().text(row, u"CODIGO"_s);
    TitledWindow::done(r);
}

void TFormLcPro::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    m_search->entry()->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormLcPro::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    TitledWindow::keyPressEvent(event);
}

} // namespace vellamar::gui
