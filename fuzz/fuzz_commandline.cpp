// Fuzz target: any bytes as the program's command line (one argument per
// line) and as a typed server code. Reading them never crashes; the command
// read is the one its flag names; a line taken as runnable keeps each
// command's rules; and a code taken is written the one way, reads back the
// same and stands for a login of the house's form.
#include "core/access/servercode.h"
#include "core/app/commandline.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace vellamar;

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void checkCommandLine(const QStringList &arguments)
{
    const CommandLine c = parseCommandLine(arguments);
    check(c.kind == commandOf(arguments));
    if (c.kind == CommandKind::Window) {
        check(c.error.isEmpty() && c.values.isEmpty() && c.flags.isEmpty());
        return;
    }
    if (!c.error.isEmpty())
        return;
    switch (c.kind) {
    case CommandKind::Setup:
        check(!c.isSet(QStringLiteral("password")));
        for (const char *name : {"house", "address", "city", "state", "user"})
            check(c.isSet(QString::fromLatin1(name)));
        break;
    case CommandKind::Backup:
        check(c.isSet(QStringLiteral("backup")) && !c.isSet(QStringLiteral("restore")) && c.positional.size() <= 1);
        break;
    case CommandKind::Restore:
        check(!c.isSet(QStringLiteral("backup")) && c.positional.isEmpty()
              && !c.value(QStringLiteral("restore")).trimmed().isEmpty());
        break;
    case CommandKind::ProtectServer:
    case CommandKind::CloseDefaultPassword:
        check(c.isSet(QStringLiteral("protect-server")) != c.isSet(QStringLiteral("close-default-password")));
        check(c.positional.isEmpty());
        break;
    case CommandKind::Window:
        break;
    }
}

void checkServerCode(const QString &typed)
{
    const QString written = normalisedServerCode(typed);
    const auto login = loginFromServerCode(typed);
    check(written.isEmpty() == !login.has_value());
    if (written.isEmpty())
        return;
    check(written.size() == 24 && normalisedServerCode(written) == written);
    check(login->user.size() == 13 && login->user.startsWith(QStringLiteral("VELLAMAR_")));
    check(login->password.size() == 15 && login->role == QStringLiteral("RDB$ADMIN"));
    check(loginFromServerCode(written)->password == login->password);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    QStringList arguments{QStringLiteral("vellamar")};
    arguments += text.split(QLatin1Char('\n'));
    checkCommandLine(arguments);
    checkServerCode(text);
    return 0;
}
