/*
 * Lets the operator choose a range of days and puts out the financial movement report for it. The
 * two date pickers start at the first and second dates returned by cash::currentMonth. "Imp.
 * Relatório" reads the movement for the range and the company row, keeps both as m_data, which
 * lastData exposes, and sends them to the roll output. The window stays open, so several ranges
 * can be printed in turn.
 */
#include "gui/cash/formmovfinanceiro.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/cash/financialreport.h"
#include "gui/app/enterastab.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormMovFinanceiro::TFormMovFinanceiro(Database &db, QWidget *parent)
    : TitledWindow(u"Movimento Financeiro"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *periodo = caption(u"Periodo"_s, body());
    periodo->setObjectName(Names::periodCaption);
    v->addWidget(periodo);
    const auto month = cash::currentMonth();
    auto *row = new QHBoxLayout;
    m_de = datePicker(Names::dateFrom, month.first, body());
    m_ate = datePicker(Names::dateTo, month.second, body());
    auto *a = caption(u"a"_s, body());
    a->setObjectName(Names::toCaption);
    row->addWidget(m_de);
    row->addWidget(a);
    row->addWidget(m_ate);
    row->addStretch();
    v->addLayout(row);

    const auto foot = returnAndAction(this, v, body(), Names::cancel, Names::print, u"Imp. Relatório"_s);
    connect(foot.action, &QPushButton::clicked, this, &TFormMovFinanceiro::printReport);
    EnterAsTab::install(this);
    resize(420, 170);
}

void TFormMovFinanceiro::printReport()
{
    report::OutputSettings settings;
    try {
        // The dates go as picked. Nothing here checks that the first comes before the second.
        const cash::FinancialMovement m = cash::financialMovement(m_db, m_de->date(), m_ate->date());
        const ResultSet empresa = companyRow(m_db);
        settings = report::outputSettings(empresa);
        // m_data is assigned only after every read succeeds, so a DbError leaves the previous
        // report's data in place.
        m_data = {report::DataTable::fromResultSet(u"frxDBFinanceiro"_s, m.records),
                  report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o movimento financeiro."_s, e, this);
        return;
    }
    // The window stays open for another range.
    QString error;
    // When putOutRoll fails, the reason it writes into error is shown and the data already kept
    // stays in m_data.
    if (!report::putOutRoll(settings, u"Financeiro_bobina80.fr3"_s, u"Financeiro_bobina58.fr3"_s, m_data, this,
                            &error))
        informar(error, this);
}

} // namespace vellamar::gui
