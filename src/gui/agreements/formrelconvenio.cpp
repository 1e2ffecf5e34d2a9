/*
 * Builds the agreement report window: a list of agreements read once when the window is made, a
 * period, and a filter on the stays' state. printReport asks agreements::agreementReport for the
 * stays. It puts the report's rows, its title table and the company row into three named data
 * tables and opens the RelatorioConvenio.fr3 preview. The built report and its tables stay in the
 * window for lastReport and lastData.
 */
#include "gui/agreements/formrelconvenio.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "gui/app/enterastab.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormRelConvenio::TFormRelConvenio(Database &db, QWidget *parent)
    : TitledWindow(u"RELATÓRIO POR CONVÊNIO"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);

    auto *selecione = caption(u"Selecione um convênio"_s, body());
    selecione->setObjectName(Names::agreementCaption);
    v->addWidget(selecione);
    m_lista = new QComboBox(body());
    m_lista->setObjectName(Names::agreement);
    v->addWidget(m_lista);
    // A failed read is told and leaves the list empty. The window still opens, and chosenAgreement
    // then returns none.
    try {
        m_agreements = agreements::agreementList(db);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os convênios."_s, e, this);
    }
    // Items go in the same order as m_agreements, so a combo index is also an index into that
    // list; each item also holds the agreement's id.
    for (const agreements::Agreement &a : m_agreements)
        m_lista->addItem(a.nome, a.id);

    auto *periodo = caption(u"Periodo"_s, body());
    periodo->setObjectName(Names::periodCaption);
    v->addWidget(periodo);
    const auto period = agreements::defaultPeriod();
    auto *row = new QHBoxLayout;
    m_de = datePicker(Names::dateFrom, period.first, body());
    m_ate = datePicker(Names::dateTo, period.second, body());
    auto *a = caption(u"a"_s, body());
    a->setObjectName(Names::toCaption);
    row->addWidget(m_de);
    row->addWidget(a);
    row->addWidget(m_ate);
    row->addStretch();
    v->addLayout(row);

    auto *box = new QGroupBox(u"Filtro"_s, body());
    box->setObjectName(Names::stateFilter);
    auto *choices = new QHBoxLayout(box);
    m_filtro = new QButtonGroup(this);
    // The button's id is its agreements::Filter.
    const std::pair<QLatin1StringView, QString> filters[] = {{Names::reservedFilter, u"Reservados"_s},
                                                             {Names::occupiedFilter, u"Ocupados"_s},
                                                             {Names::checkedOutFilter, u"Check Out"_s},
                                                             {Names::allFilter, u"Todos"_s}};
    for (int i = 0; i < int(std::size(filters)); ++i) {
        auto *r = new QRadioButton(filters[i].second, box);
        r->setObjectName(filters[i].first);
        m_filtro->addButton(r, i);
        choices->addWidget(r);
    }
    m_filtro->button(int(agreements::Filter::Todos))->setChecked(true);
    v->addWidget(box);

    const auto foot = returnAndAction(this, v, body(), Names::cancel, Names::print, u"Rel p/convênio"_s);
    connect(foot.action, &QPushButton::clicked, this, &TFormRelConvenio::printReport);
    EnterAsTab::install(this);
    resize(460, 260);
}

std::optional<agreements::Agreement> TFormRelConvenio::chosenAgreement() const
{
    const int i = m_lista->currentIndex();
    // An empty list gives an index of -1, which lands here and returns none.
    if (i < 0 || i >= m_agreements.size())
        return std::nullopt;
    return m_agreements.at(i);
}

agreements::Filter TFormRelConvenio::filter() const
{
    const int id = m_filtro->checkedId();
    return id < 0 ? agreements::Filter::Todos : agreements::Filter(id);
}

void TFormRelConvenio::printReport()
{
    try {
        m_report = agreements::agreementReport(m_db, chosenAgreement(), m_de->date(), m_ate->date(), filter());
        const ResultSet empresa = companyRow(m_db);
        // m_data is assigned only after the report and the company row have both been read without
        // a DbError.
        m_data = {report::DataTable::fromResultSet(u"Relatorio"_s, m_report.rowsTable()),
                  report::DataTable::fromResultSet(u"CheckIn"_s, m_report.titleTable()),
                  report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível montar o relatório por convênio."_s, e, this);
        return;
    }
    QString error;
    // When the preview cannot be shown, it reports why in error, and that text is shown to the
    // operator.
    if (!report::previewReport(u"RelatorioConvenio.fr3"_s, m_data, this, &error))
        informar(error, this);
}

} // namespace vellamar::gui
