// Where this workstation keeps its settings file and its local database.
#pragma once

#include <QFileDevice>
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

// What this program creates in a home is its user's alone, whatever the
// umask: the folder holds the house's database, its backups (every guest,
// every password hash) and its settings. Existing folders are never
// loosened; a file written again is narrowed to its owner.
inline constexpr QFileDevice::Permissions PrivateFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser; // 0600
inline constexpr QFileDevice::Permissions PrivateFolder =
    PrivateFile | QFileDevice::ExeOwner | QFileDevice::ExeUser; // 0700

// Makes the folder path (and any missing parent) with the last folder
// private (0700). A folder that exists already is left as it is. False when
// it cannot be made.
bool makePrivateFolder(const QString &path);

// Narrows an existing file to its owner (0600). False when it cannot.
bool makeFilePrivate(const QString &path);

// Overwrites the settings file with exactly one line. Throws Refusal, with
// the reason, when the file cannot be written.
void writeSettingsFile(const QString &iniPath, const QString &line);

} // namespace vellamar
