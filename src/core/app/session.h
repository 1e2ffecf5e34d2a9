// Program-wide state, one value per run.
#pragma once

#include <QString>

namespace vellamar {

struct Session
{
    QString serverAddress;  // empty in local mode; the settings line as read
    QString operatorName;   // NOME of the user who logged in, as stored
    int operatorLevel = 0;  // SISTEMA of that user; 1 = cash functions only
    QString currentRoom;    // four-digit code of the tile last clicked
    QString home;           // folder of the settings file and local database
    // A workstation set up for the server working on its local file
    // instead ("Conectar" after the server could not be reached).
    bool localFallback = false;
};

Session &session();

} // namespace vellamar
