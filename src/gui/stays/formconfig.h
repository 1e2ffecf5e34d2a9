// TFormConfig: time and billing configuration (with the overnight rate), and
// where printouts go.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <QTime>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTimeEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormConfig : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // A group's options are named after it: the group's name, "Item" and
    // the option's number from 0 (the ones tests choose are listed).
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormConfig"};
        static constexpr QLatin1StringView note{"Label1"};
        static constexpr QLatin1StringView minimumPeriod{"RadioGroup1"};
        static constexpr QLatin1StringView hotelMode{"Label2"};
        static constexpr QLatin1StringView tolerance{"RadioGroup2"};
        static constexpr QLatin1StringView overnight{"GroupPernoite"};
        static constexpr QLatin1StringView chargeOvernight{"chkPernoite"};
        static constexpr QLatin1StringView overnightStart{"edtPernoiteInicio"};
        static constexpr QLatin1StringView overnightEnd{"edtPernoiteFim"};
        static constexpr QLatin1StringView overnightStartCaption{"lblPernoiteInicio"};
        static constexpr QLatin1StringView overnightEndCaption{"lblPernoiteFim"};
        static constexpr QLatin1StringView printerCaption{"Label3"};
        static constexpr QLatin1StringView printer{"ComboBox1"};
        static constexpr QLatin1StringView reportOption{"RadioGroup3"};
        static constexpr QLatin1StringView couponType{"RadioGroup4"};
        static constexpr QLatin1StringView close{"BitBtn1"};
        static constexpr QLatin1StringView save{"BitBtn3"};
        static constexpr QLatin1StringView minimumPeriodThreeHours{"RadioGroup1Item2"};
        static constexpr QLatin1StringView minimumPeriodFourHours{"RadioGroup1Item3"};
        static constexpr QLatin1StringView minimumPeriodSixHours{"RadioGroup1Item4"};
        static constexpr QLatin1StringView minimumPeriodDaily{"RadioGroup1Item5"};
        static constexpr QLatin1StringView toleranceFifteenMinutes{"RadioGroup2Item1"};
        static constexpr QLatin1StringView reportToPrinter{"RadioGroup3Item1"};
        static constexpr QLatin1StringView coupon80mm{"RadioGroup4Item1"};
        static constexpr QLatin1StringView blindCount{"chkContagemCega"};
    };

    explicit TFormConfig(Database &db, QWidget *parent = nullptr);

    // The chosen index of each group (-1: none), as the tests read them.
    int periodoMinimo() const;
    int tolerancia() const;
    int opcao() const;
    int tipo() const;
    QString impressora() const;
    bool pernoite() const;
    QTime pernoiteInicio() const;
    QTime pernoiteFim() const;
    bool contagemCega() const;

private:
    void FormCreate();
    void saveSettings(); // "Confirmar e Salvar"

    Database &m_db;
    QButtonGroup *m_periodo = nullptr;
    QButtonGroup *m_tolerancia = nullptr;
    QButtonGroup *m_opcao = nullptr;
    QButtonGroup *m_tipo = nullptr;
    QComboBox *m_impressora = nullptr;
    QCheckBox *m_contagemCega = nullptr;
    QCheckBox *m_pernoite = nullptr;
    QTimeEdit *m_pernoiteInicio = nullptr;
    QTimeEdit *m_pernoiteFim = nullptr;
    QPushButton *m_retornar = nullptr;
    QPushButton *m_salvar = nullptr;
};

// Creates the window, shows it modally (through Prompts) and frees it.
void openFormConfig(Database &db, QWidget *parent);

} // namespace vellamar::gui
