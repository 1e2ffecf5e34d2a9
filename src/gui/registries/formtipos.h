// TFormTipos: the product groups ("Grupos / Categorias de Produtos"). Code
// (shown only) and description; a group that products use is not deleted.
#pragma once

#include "gui/registries/registrywindow.h"

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormTipos : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormTipos(Database &db, QWidget *parent = nullptr);
};

} // namespace vellamar::gui
