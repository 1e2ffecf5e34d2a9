// TFormRelConvenio: the report of stays under one agreement for a period,
// filtered by the stays' state, shown in the preview
// ("RELATÓRIO POR CONVÊNIO").
#pragma once

#include "gui/app/titledwindow.h"

#include "core/agreements/agreementreport.h"
#include "report/data.h"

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
