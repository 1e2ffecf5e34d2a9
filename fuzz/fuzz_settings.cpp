// Fuzz target: any bytes as the settings file (SetupRede.Ini). Reading it
// never crashes; a server address it keeps starts with a digit and is at
// least 8 characters long once trimmed of control characters; and the first line, written back
// by the program's own writer, reads back unchanged.
#include "core/app/home.h"
#include "core/app/refusal.h"
#include "core/app/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace vellamar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // The program's writer syncs the file to disk; in memory that is cheap.
    static QTemporaryDir home(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/vellamar-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/vellamar-fuzz-XXXXXX"));
    static const QString ini = settingsFilePath(home.path());
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(reinterpret_cast<const char *>(bytes), qint64(size));
    }
    const QString first = readSettingsFirstLine(ini);
    const QString address = readServerAddress(ini);
    if (!address.isEmpty()) {
        const QString trimmed = trimCtl(address);
        if (address != first || trimmed.size() < 8 || trimmed.at(0) < QLatin1Char('0') || trimmed.at(0) > QLatin1Char('9'))
            __builtin_trap();
    }
    const QString location = databaseLocation(address, localDatabasePath(home.path()));
    if (!location.endsWith(QStringLiteral("DBVellamar.FDB")))
        __builtin_trap();

    try {
        writeSettingsFile(ini, first);
    } catch (const Refusal &) {
        __builtin_trap();
    }
    if (readSettingsFirstLine(ini) != first)
        __builtin_trap();
    return 0;
}
