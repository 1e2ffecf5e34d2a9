// TFormRelConvenio: the report of stays under one agreement for a period,
// filtered by the stays' state, shown in the preview
// ("RELATÓRIO POR CONVÊNIO").
#pragma once

#include "gui/app/titledwindow.h"

#include "core/agreements/agreementreport.h"
#include "report/data.h"

#include <QLatin1StringView>

class QButtonGroup;
class QComboBox;
class QDateEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormRelConvenio : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormRelConvenio"};
        static constexpr QLatin1StringView agreementCaption{"Label1"};
        static constexpr QLatin1StringView agreement{"DBLookupComboBox1"};
        static constexpr QLatin1StringView periodCaption{"Label2"};
        static constexpr QLatin1StringView dateFrom{"CalendarPicker2"};
        static constexpr QLatin1StringView toCaption{"Label3"};
        static constexpr QLatin1StringView dateTo{"CalendarPicker3"};
        static constexpr QLatin1StringView stateFilter{"RadioGroup1"};
        // The choices of the filter, in the order of agreements::Filter.
        static constexpr QLatin1StringView reservedFilter{"RadioGroup1_0"};
        static constexpr QLatin1StringView occupiedFilter{"RadioGroup1_1"};
        static constexpr QLatin1StringView checkedOutFilter{"RadioGroup1_2"};
        static constexpr QLatin1StringView allFilter{"RadioGroup1_3"};
        static constexpr QLatin1StringView cancel{"BitBtn3"}; // "Retornar"
        static constexpr QLatin1StringView print{"BitBtn2"};  // "Rel p/convênio"
    };

    explicit TFormRelConvenio(Database &db, QWidget *parent = nullptr);

    // The agreement chosen in the list; none when the list is empty.
    std::optional<agreements::Agreement> chosenAgreement() const;
    agreements::Filter filter() const;
    // The report the last "Rel p/convênio" built, and the data it showed.
    const agreements::AgreementReport &lastReport() const { return m_report; }
    const report::DataSources &lastData() const { return m_data; }

    void printReport(); // "Rel p/convênio"

private:
    Database &m_db;
    QList<agreements::Agreement> m_agreements;
    QComboBox *m_lista = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    QButtonGroup *m_filtro = nullptr;
    agreements::AgreementReport m_report;
    report::DataSources m_data;
};

} // namespace vellamar::gui
