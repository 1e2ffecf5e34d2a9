// TFormForne: the suppliers ("Cadastro de Fornecedor"). "Pesquisa" opens
// the look-up TFormBuscaFor and moves to the supplier chosen there. A new
// supplier's code is its number; nothing is written before "Confirmar e
// Salvar", so leaving a new one unsaved leaves no empty row behind.
#pragma once

#include "gui/registries/registrywindow.h"

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormForne : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormForne(TLogon &logon, QWidget *parent = nullptr);

    void SpeedButton3Click(); // "Pesquisa"

private:
    TLogon &m_logon;
};

} // namespace vellamar::gui
