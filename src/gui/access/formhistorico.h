// TFormHistorico: the activity log ("LOG DO SISTEMA"), the newest entries
// first, at most 200, narrowed by an operator and a range of days.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormHistorico : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormHistorico"};
        static constexpr QLatin1StringView operatorCaption{"LabelOperador"};
        static constexpr QLatin1StringView operatorChoice{"ComboOperador"};
        static constexpr QLatin1StringView operatorTyped{"EditOperador"};
        static constexpr QLatin1StringView periodFilter{"CheckPeriodo"};
        static constexpr QLatin1StringView dateFrom{"DateDe"};
        static constexpr QLatin1StringView toCaption{"LabelA"};
        static constexpr QLatin1StringView dateTo{"DateAte"};
        static constexpr QLatin1StringView filter{"BtnFiltrar"};
        static constexpr QLatin1StringView clearFilter{"BtnLimpar"};
        static constexpr QLatin1StringView logGrid{"DBGrid1"};
        static constexpr QLatin1StringView total{"LabelTotal"};
    };

    explicit TFormHistorico(Database &db, QWidget *parent = nullptr);

    void FormCreate();  // reads the entries with the current filter
    void BtnFiltrarClick();
    void BtnLimparClick();

private:
    Database &m_db;
    QComboBox *m_operador = nullptr;
    QCheckBox *m_periodo = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    QPushButton *m_filtrar = nullptr;
    QPushButton *m_limpar = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace vellamar::gui
