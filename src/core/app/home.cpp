/*
 * Works out the home folder, the paths of its settings file and its local database, and the server
 * address from the settings file's first line, which together give the database location. It also
 * creates folders and files limited to their owner, and writes the settings file through a
 * save-and-rename.
 */
#include "core/app/home.h"

#include "core/app/refusal.h"
#include "core/app/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString defaultHome()
{
#ifdef Q_OS_WIN
    return u"C:/quillon/Vellamar"_s;
#else
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The fallback is used when Qt finds no writable generic data location.
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return base + u"/Vellamar"_s;
#endif
}

QString resolveHome(const QString &commandLineHome)
{
    // A blank or whitespace-only value is ignored. A relative path is taken against the current
    // directory.
    if (!commandLineHome.trimmed().isEmpty())
        return QDir(commandLineHome).absolutePath();
    const QString env = qEnvironmentVariable("VELLAMAR_HOME");
    if (!env.trimmed().isEmpty())
        return QDir(env).absolutePath();
    return defaultHome();
}

QString settingsFilePath(const QString &home)
{
    return QDir(home).filePath(u"SetupRede.Ini"_s);
}

QString localDatabasePath(const QString &home)
{
    return QDir::toNativeSeparators(QDir(home).filePath(u"DBVellamar.FDB"_s));
}

QString readSettingsFirstLine(const QString &iniPath)
{
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The file is in the system's 8-bit code page; only the first line counts.
    QByteArray line = f.readLine();
    // Any mix of trailing CR and LF is stripped, so CRLF and LF files read the same.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString first = QString::fromLocal8Bit(line);
    // The line comes back untrimmed; only a line that trimCtl empties counts as blank.
    return trimCtl(first).isEmpty() ? QString() : first;
}

QString readServerAddress(const QString &iniPath)
{
    const QString address = readSettingsFirstLine(iniPath);
    const QString trimmed = trimCtl(address);
    if (trimmed.size() < 8)
        return {};
    // isDigit also accepts non-ASCII digits; the code-point check leaves only '0' to '9'.
    if (!trimmed.at(0).isDigit() || trimmed.at(0).unicode() > '9')
        return {};
    return address;
}

QString databaseLocation(const QString &serverAddress, const QString &localPath)
{
    if (trimCtl(serverAddress).isEmpty())
        return localPath;
    return serverAddress + QLatin1Char(':') + localPath;
}

bool makePrivateFolder(const QString &path)
{
    const QString folder = QFileInfo(path).absoluteFilePath();
    // An existing folder keeps its permissions.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    // mkdir fails if another run made the folder first; that still counts as success.
    if (!QDir().mkdir(folder, PrivateFolder))
        return QFileInfo(folder).isDir(); // made meanwhile by another run
    // mkdir's mode passes through the umask on some systems: set it again.
    QFile::setPermissions(folder, PrivateFolder);
    return true;
}

bool makeFilePrivate(const QString &path)
{
    return QFile::setPermissions(path, PrivateFile);
}

void writeSettingsFile(const QString &iniPath, const QString &line)
{
    // QSaveFile writes a temporary file and renames it over the old one on commit, so a failed
    // write leaves the previous file intact.
    QSaveFile f(iniPath);
    auto refuse = [&] {
        throw Refusal(u"Não foi possível gravar o arquivo %1: %2"_s.arg(QDir::toNativeSeparators(iniPath),
                                                                      f.errorString()));
    };
    if (!f.open(QIODevice::WriteOnly))
        refuse();
    f.setPermissions(PrivateFile); // the file being written, renamed over the old one
    f.write(line.toLocal8Bit());
#ifdef Q_OS_WIN
    f.write("\r\n");
#else
    f.write("\n");
#endif
    if (!f.commit())
        refuse();
}

} // namespace vellamar
