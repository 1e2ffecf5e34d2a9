// TFormTipos: the product groups ("Grupos / Categorias de Produtos"). Code
// (shown only) and description; a group that products use is not deleted.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormTipos : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries are named by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormTipos"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView description{"DBEdit2"};
    };

    explicit TFormTipos(Database &db, QWidget *parent = nullptr);
};

} // namespace vellamar::gui
