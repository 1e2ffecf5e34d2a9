// TFormForne: the suppliers ("Cadastro de Fornecedor"). "Pesquisa" opens
// the look-up TFormBuscaFor and moves to the supplier chosen there. A new
// supplier's code is its number; nothing is written before "Confirmar e
// Salvar", so leaving a new one unsaved leaves no empty row behind.
#pragma once

#include "gui/registries/registrywindow.h"

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormForne : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormForne(Database &db, QWidget *parent = nullptr);

    void openSupplierLookUp(); // "Pesquisa"

private:
    Database &m_db;
};

} // namespace vellamar::gui
