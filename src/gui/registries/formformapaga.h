// TFormFormaPaga: the payment forms ("Cadastro Tipos de Pagamento"), offered
// when an account is closed. Code (shown only, 1 to 99) and description.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormFormaPaga : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries are named by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormFormaPaga"};
        static constexpr QLatin1StringView cashDrawer{"CheckBox1"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView description{"DBEdit2"};
    };

    explicit TFormFormaPaga(Database &db, QWidget *parent = nullptr);
};

} // namespace vellamar::gui
