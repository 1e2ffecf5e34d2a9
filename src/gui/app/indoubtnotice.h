// The operator's side of a write whose outcome is unknown (the connection
// was lost while committing): says so, reconnects and reads back, then
// tells what the database holds.
#pragma once

#include "core/app/indoubt.h"

class QWidget;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

Settled avisarResultadoIncerto(Database &db, const InDoubtWrite &write, QWidget *parent);

} // namespace vellamar::gui
