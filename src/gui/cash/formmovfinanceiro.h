// TFormMovFinanceiro: the financial movement of a range of days, put out on
// the roll by the report output rule ("Movimento Financeiro").
#pragma once

#include "gui/app/titledwindow.h"

#include "report/data.h"

#include <QLatin1StringView>

class QDateEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormMovFinanceiro : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormMovFinanceiro"};
        static constexpr QLatin1StringView periodCaption{"Label1"};
        static constexpr QLatin1StringView dateFrom{"DateTimePicker1"};
        static constexpr QLatin1StringView toCaption{"Label2"};
        static constexpr QLatin1StringView dateTo{"DateTimePicker2"};
        static constexpr QLatin1StringView cancel{"BitBtn2"}; // "Retornar"
        static constexpr QLatin1StringView print{"BitBtn1"};  // "Imp. Relatório"
    };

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
