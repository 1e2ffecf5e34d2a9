#include "core/access/servercommand.h"
#include "core/access/setup.h"
#include "core/backup/backupcommand.h"
#include "core/app/text.h"
#include "gui/app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

using HeadlessCommand = int (*)(const QStringList &, QTextStream &, QTextStream &, QTextStream &);

// A command without a screen: no window, no display needed.
int runHeadless(int argc, char *argv[], HeadlessCommand command)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellamar"));
    QLocale::setDefault(vellamar::ptBR());
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(QCoreApplication::arguments(), in, out, err);
}

int run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (vellamar::isSetupRequest(arguments))
        return runHeadless(argc, argv, vellamar::runSetup);
    if (vellamar::isBackupRequest(arguments))
        return runHeadless(argc, argv, vellamar::runBackupCommand);
    if (vellamar::isServerRequest(arguments))
        return runHeadless(argc, argv, vellamar::runServerCommand);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellamar"));
    QApplication::setOrganizationName(QStringLiteral("Vellamar"));
    return vellamar::gui::runVellamar(app, QApplication::arguments());
}

} // namespace

int main(int argc, char *argv[])
{
    const int code = run(argc, argv);
    // Every connection is closed by now, so everything committed is in the
    // database file. The program ends here rather than through the
    // libraries' unloading: the embedded engine may still be winding down a
    // thread of its own (a restore service that ended in an error does), and
    // unloading the engine under that thread, at exit or by the client's own
    // shutdown call, ends the program with a crash after its work was done
    // and told.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
