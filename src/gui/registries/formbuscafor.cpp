/*
 * Supplier look-up dialog. A SearchPanel runs its searches through a RecordStore on the suppliers
 * table, and the dialog accepts on a pick or Enter in the entry and rejects on Escape. Whichever
 * way it closes, done() takes the code of the row the list stands on. The first search runs on the
 * first show, not in the constructor.
 */
#include "gui/registries/formbuscafor.h"

#include "core/app/database.h"
#include "core/app/resultset.h"
#include "core/registries/recordstore.h"
#include "core/registries/suppliers.h"
#include "gui/registries/searchpanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormBuscaFor::TFormBuscaFor(Database &db, QWidget *parent)
    : TitledWindow(u"Pesquisa Fornecedores"_s, parent),
      m_store(std::make_unique<registries::RecordStore>(db, registries::suppliersTable()))
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    m_panel = new SearchPanel(
        {{u"CODIGO"_s, u"CODIGO"_s, SearchPanel::Column::Number},
         {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text},
         {u"CNPJ"_s, u"CNPJ"_s, SearchPanel::Column::Text}},
        [this](const QString &typed, int limit) { return m_store->search(typed, limit); }, body(),
        u"Digite"_s);
    m_panel->setObjectName(Names::searchPanel);
    m_panel->list()->setObjectName(Names::supplierList);
    m_panel->setLimit(registries::kSupplierLookupLimit);
    v->addWidget(m_panel);
    // Enter in the entry closes the window (the panel alone would go to
    // the list); Enter in the list and a double click pick.
    m_panel->entry()->installEventFilter(this);
    // Both accept and reject end in done(), where the code is taken.
    connect(m_panel, &SearchPanel::picked, this, &QDialog::accept);
    connect(m_panel, &SearchPanel::escapePressed, this, &QDialog::reject);
    resize(560, 420);
}

TFormBuscaFor::~TFormBuscaFor() = default;

void TFormBuscaFor::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // The flag makes the panel start only once, so showing the dialog again does not rerun the
    // first search.
    if (!m_started) {
        m_started = true;
        m_panel->start();
    }
}

bool TFormBuscaFor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel->entry() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Returning true consumes the key, so the panel never sees this Enter.
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormBuscaFor::done(int r)
{
    // Whichever way it closes, the answer is the row the list stands on.
    const QVariant code = m_panel->currentValue(u"CODIGO"_s);
    // A null or invalid value, as with an empty list, gives an empty code.
    m_codigo = code.isNull() || !code.isValid() ? QString() : variantText(code);
    TitledWindow::done(r);
}

} // namespace vellamar::gui
