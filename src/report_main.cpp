#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << QStringLiteral("vellamar-report: ainda não disponível\n");
    return 1;
}
