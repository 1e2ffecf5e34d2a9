// The windows a room tile opens: check-in for a free room, check-out for an
// occupied one, cleaning for a room waiting for it. Each is shown modally
// (through Prompts) and freed when it closes. code is the four-digit room
// code (also in session().currentRoom), nome the room's NOME.
#pragma once

#include <QString>

class QWidget;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

void openCheckIn(Database &db, const QString &code, const QString &nome, QWidget *parent);
void openCheckOut(Database &db, const QString &code, const QString &nome, QWidget *parent);
void openCleaning(Database &db, const QString &code, const QString &nome, QWidget *parent);

} // namespace vellamar::gui
