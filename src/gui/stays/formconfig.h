// TFormConfig: time and billing configuration, and where printouts go.
#pragma once

#include "gui/app/titledwindow.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormConfig : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormConfig(TLogon &logon, QWidget *parent = nullptr);

    // The chosen index of each group (-1: none), as the tests read them.
    int periodoMinimo() const;
    int tolerancia() const;
    int opcao() const;
    int tipo() const;
    QString impressora() const;

private:
    void FormCreate();
    void BitBtn3Click(); // "Confirmar e Salvar"

    TLogon &m_logon;
    QButtonGroup *m_periodo = nullptr;
    QButtonGroup *m_tolerancia = nullptr;
    QButtonGroup *m_opcao = nullptr;
    QButtonGroup *m_tipo = nullptr;
    QComboBox *m_impressora = nullptr;
    QPushButton *m_retornar = nullptr;
    QPushButton *m_salvar = nullptr;
};

// Creates the window, shows it modally (through Prompts) and frees it.
void openFormConfig(TLogon &logon, QWidget *parent);

} // namespace vellamar::gui
