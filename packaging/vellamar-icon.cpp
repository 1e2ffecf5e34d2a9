// Writes the program's icon as PNG files for the desktop menu: the sun and
// wave of the logo (its square left part, without the name), drawn by the
// same code the windows use. Usage: vellamar-icon FOLDER SIZE...
// Each size goes to FOLDER/SIZExSIZE/vellamar.png.
#include "gui/main/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    // No screen at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: vellamar-icon PASTA TAMANHO...\n");
        return 2;
    }
    const QDir out(args.at(1));
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "tamanho inválido: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        // The logo is three heights wide; its mark fills the first square.
        const QPixmap mark = vellamar::gui::logoPixmap(size).copy(0, 0, size, size);
        const QString folder = out.filePath(QStringLiteral("%1x%1").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("vellamar.png"));
        if (!QDir().mkpath(folder) || !mark.save(file, "PNG")) {
            std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
