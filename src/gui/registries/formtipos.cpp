/*
 * Opens the product groups registry: RegistryWindow gets the groups table and title, and the
 * window is named, sized and loaded.
 */
#include "gui/registries/formtipos.h"

#include "core/app/database.h"
#include "core/registries/groups.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormTipos::TFormTipos(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::groupsTable(), u"Grupos / Categorias de Produtos"_s, parent)
{
    setObjectName(Names::window);
    resize(560, 460);
    load();
}

} // namespace vellamar::gui
