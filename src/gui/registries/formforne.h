// TFormForne: the suppliers ("Cadastro de Fornecedor"). "Pesquisa" opens
// the look-up TFormBuscaFor and moves to the supplier chosen there. A new
// supplier's code is its number; nothing is written before "Confirmar e
// Salvar", so leaving a new one unsaved leaves no empty row behind.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormForne : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries are named by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormForne"};
        static constexpr QLatin1StringView supplierSearch{"SpeedButton3"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView name{"DBEdit2"};
        static constexpr QLatin1StringView address{"DBEdit3"};
        static constexpr QLatin1StringView city{"DBEdit4"};
        static constexpr QLatin1StringView state{"DBEdit5"};
        static constexpr QLatin1StringView telephone{"DBEdit9"};
        static constexpr QLatin1StringView fax{"DBEdit10"};
        static constexpr QLatin1StringView email{"DBEdit11"};
    };

    explicit TFormForne(Database &db, QWidget *parent = nullptr);

    void openSupplierLookUp(); // "Pesquisa"

private:
    Database &m_db;
};

} // namespace vellamar::gui
