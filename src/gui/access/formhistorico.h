// TFormHistorico: the activity log ("LOG DO SISTEMA"), the newest entries
// first, at most 200, narrowed by an operator and a range of days.
#pragma once

#include "gui/app/titledwindow.h"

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
