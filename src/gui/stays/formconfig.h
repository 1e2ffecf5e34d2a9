// TFormConfig: time and billing configuration (with the overnight rate), and
// where printouts go.
#pragma once

#include "gui/app/titledwindow.h"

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

private:
    void FormCreate();
    void saveSettings(); // "Confirmar e Salvar"

    Database &m_db;
    QButtonGroup *m_periodo = nullptr;
    QButtonGroup *m_tolerancia = nullptr;
    QButtonGroup *m_opcao = nullptr;
    QButtonGroup *m_tipo = nullptr;
    QComboBox *m_impressora = nullptr;
    QCheckBox *m_pernoite = nullptr;
    QTimeEdit *m_pernoiteInicio = nullptr;
    QTimeEdit *m_pernoiteFim = nullptr;
    QPushButton *m_retornar = nullptr;
    QPushButton *m_salvar = nullptr;
};

// Creates the window, shows it modally (through Prompts) and frees it.
void openFormConfig(Database &db, QWidget *parent);

} // namespace vellamar::gui
