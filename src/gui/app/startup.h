// Start-up: style, the data module's connection, then the main window.
#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

enum class ConnectOutcome { Opened, Aborted, Failed };

// Opens the one connection: the server named in the settings file when it
// passes the checks (with TFormErro and the fallback to the local file when
// it cannot be reached), else the local file, created on first use.
// "Configurar Rede" there corrects the address and tries again; "Conectar"
// without a local file asks first (default "Não") and then marks the
// session as working apart (Session::localFallback).
// On Failed the operator has already been told why.
ConnectOutcome openConnection(Database &db, const QString &home, int serverTimeoutMs = 15000);

// The question before a networked workstation creates its own empty database.
QString localFallbackQuestion();

// The whole program; returns the exit code.
int runVellamar(QApplication &app, const QStringList &arguments);

// Sets pt_BR as the default locale and loads Qt's own pt_BR texts.
void setUpPortuguese(QApplication &app);

} // namespace vellamar::gui
