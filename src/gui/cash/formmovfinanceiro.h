// TFormMovFinanceiro: the financial movement of a range of days, put out on
// the roll by the report output rule ("Movimento Financeiro").
#pragma once

#include "gui/app/titledwindow.h"

#include "report/data.h"

class QDateEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormMovFinanceiro : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormMovFinanceiro(Database &db, QWidget *parent = nullptr);

    // The data the last "Imp. Relatório" handed to the report.
    const report::DataSources &lastData() const { return m_data; }

    void printReport(); // "Imp. Relatório"

private:
    Database &m_db;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    report::DataSources m_data;
};

} // namespace vellamar::gui
