#include "gui/app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellamar"));
    QApplication::setOrganizationName(QStringLiteral("Vellamar"));
    return vellamar::gui::runVellamar(app, QApplication::arguments());
}
