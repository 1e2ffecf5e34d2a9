/*
 * Builds the stock-balance window. Three radio options choose a stock::BalanceFilter. "Imprimir"
 * reads the balance rows and the company row from the database and passes both, as named tables,
 * to the report preview. The option ids set in the constructor are the numbers filter() switches
 * on, so the two must change together.
 */
#include "gui/stock/formestbalanco.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TformEstBalanco::TformEstBalanco(Database &db, QWidget *parent)
    : TitledWindow(u"Posição atual do Estoque"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 10, 14, 12);
    v->setSpacing(12);

    // "Filtro do Estoque": the options side by side, numbered from 0.
    auto *box = new QGroupBox(u"Filtro do Estoque"_s, body());
    box->setObjectName(Names::filter);
    auto *row = new QHBoxLayout(box);
    m_filtro = new QButtonGroup(box);
    m_filtro->setObjectName(Names::filterButtons);
    const QStringList items{u"Somente com Estoque"_s, u"Todos os Produtos"_s, u"Abaixo do Mínimo"_s};
    // Each option's id is its index, and its object name is built from that index: index 0 gives
    // "RadioGroup1Item0", the value held in Names::withStock. Reordering the items therefore
    // changes both the filter chosen and the names tests look for.
    for (int i = 0; i < items.size(); ++i) {
        auto *rb = new QRadioButton(items.at(i), box);
        rb->setObjectName(QString(Names::filter) + u"Item"_s + QString::number(i));
        m_filtro->addButton(rb, i);
        row->addWidget(rb);
    }
    // An option is checked from the start, and a QButtonGroup's buttons are exclusive by default,
    // so one stays checked while the window is open.
    m_filtro->button(0)->setChecked(true);
    v->addWidget(box);
    v->addStretch();

    const auto [retornar, imprimir] =
        returnAndAction(this, v, body(), Names::close, Names::print, u"Imprimir"_s);

    // The choice first (arrows move between its options), then the print,
    // then the way out. Enter on the choice prints.
    setTabOrder(m_filtro->button(0), m_filtro->button(1));
    setTabOrder(m_filtro->button(1), m_filtro->button(2));
    setTabOrder(m_filtro->button(2), imprimir);
    setTabOrder(imprimir, retornar);
    imprimir->setDefault(true);

    connect(imprimir, &QPushButton::clicked, this, &TformEstBalanco::printReport);
    m_filtro->button(0)->setFocus();
    resize(520, 200);
}

stock::BalanceFilter TformEstBalanco::filter() const
{
    // checkedId() returns -1 when no button is checked; that value, like 0, falls to the default
    // and gives WithStock.
    switch (m_filtro->checkedId()) {
    case 1: return stock::BalanceFilter::AllProducts;
    case 2: return stock::BalanceFilter::BelowMinimum;
    default: return stock::BalanceFilter::WithStock;
    }
}

void TformEstBalanco::printReport()
{
    report::DataSources data;
    // Both reads finish before the preview opens. A database error in either one shows the
    // failure, and no preview opens.
    try {
        const ResultSet rows = stock::stockBalance(m_db, filter());
        const ResultSet empresa = companyRow(m_db);
        data = {report::DataTable::fromResultSet(stock::ProductSource, rows),
                report::DataTable::fromResultSet(stock::CompanySource, empresa)};
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o estoque."_s, e, this);
        return;
    }
    QString error;
    if (!report::previewReport(stock::BalanceTemplate, data, this, &error))
        informar(error, this);
}

} // namespace vellamar::gui
