#include "core/access/setup.h"
#include "core/app/backupcommand.h"
#include "core/app/text.h"
#include "gui/app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The first run without a screen: no window, no display needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (vellamar::isSetupRequest(arguments)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vellamar"));
        QLocale::setDefault(vellamar::ptBR());
        QTextStream out(stdout);
        QTextStream err(stderr);
        return vellamar::runSetup(QCoreApplication::arguments(), out, err);
    }
    if (vellamar::isBackupRequest(arguments)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vellamar"));
        QLocale::setDefault(vellamar::ptBR());
        QTextStream out(stdout);
        QTextStream err(stderr);
        return vellamar::runBackupCommand(QCoreApplication::arguments(), out, err);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellamar"));
    QApplication::setOrganizationName(QStringLiteral("Vellamar"));
    return vellamar::gui::runVellamar(app, QApplication::arguments());
}
