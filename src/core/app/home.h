// Where this workstation keeps its settings file and its local database.
#pragma once

#include <QString>

namespace vellamar {

// The folder used when neither --home nor VELLAMAR_HOME says otherwise:
// C:\quillon\Vellamar on Windows, a per-user data folder elsewhere.
QString defaultHome();

// --home wins, then the VELLAMAR_HOME variable, then defaultHome().
QString resolveHome(const QString &commandLineHome);

QString settingsFilePath(const QString &home);      // SetupRede.Ini
QString localDatabasePath(const QString &home);     // DBVellamar.FDB

// The first line of the settings file as stored, or empty when the file is
// missing or its first line is blank.
QString readSettingsFirstLine(const QString &iniPath);

// The server address of this run (ServerAddress): the first line of the
// settings file as read, kept only when, trimmed, it is at least 8
// characters long and starts with a digit; empty means local mode.
QString readServerAddress(const QString &iniPath);

// The database string: the local file, or address + ":" + the same path.
QString databaseLocation(const QString &serverAddress, const QString &localPath);

// Overwrites the settings file with exactly one line. Throws Refusal, with
// the reason, when the file cannot be written.
void writeSettingsFile(const QString &iniPath, const QString &line);

} // namespace vellamar
