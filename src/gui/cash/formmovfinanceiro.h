// TFormMovFinanceiro: the financial movement of a range of days, put out on
// the roll by the report output rule ("Movimento Financeiro").
#pragma once

#include "gui/app/titledwindow.h"

#include "report/data.h"

class QDateEdit;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormMovFinanceiro : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormMovFinanceiro(TLogon &logon, QWidget *parent = nullptr);

    // The data the last "Imp. Relatório" handed to the report.
    const report::DataSources &lastData() const { return m_data; }

    void BitBtn1Click(); // "Imp. Relatório"

private:
    TLogon &m_logon;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    report::DataSources m_data;
};

} // namespace vellamar::gui
