// vellamar-report: lays a report template out over data given as JSON and
// writes the PDF, exactly as the program would print it. For whoever writes
// or checks a template.
//
//   vellamar-report --template FILE --data DATA.json --pdf OUT.pdf
#include "report/data.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/render.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::report;

int main(int argc, char *argv[])
{
    // Runs without a screen as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"vellamar-report"_s);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Gera o PDF de um modelo de relatório do Vellamar com dados em JSON."_s);
    parser.addHelpOption();
    const QCommandLineOption tplOpt(u"template"_s, u"Modelo de relatório (.fr3)."_s, u"FILE"_s);
    const QCommandLineOption dataOpt(u"data"_s, u"Dados: objeto JSON com uma lista de linhas por fonte de dados."_s,
                                     u"DATA.json"_s);
    const QCommandLineOption pdfOpt(u"pdf"_s, u"Arquivo PDF a gravar."_s, u"OUT.pdf"_s);
    parser.addOptions({tplOpt, dataOpt, pdfOpt});
    parser.process(app);

    if (!parser.isSet(tplOpt) || !parser.isSet(pdfOpt)) {
        err << u"Uso: vellamar-report --template FILE --data DATA.json --pdf OUT.pdf\n"_s;
        return 2;
    }
    const QString tplFile = parser.value(tplOpt);
    // A file named on the command line is read where it was named (it is
    // given on purpose); a name found nowhere there is looked for where the
    // program keeps its templates.
    QFile tf(QFile::exists(tplFile) ? tplFile : templatePath(tplFile));
    if (!tf.open(QIODevice::ReadOnly)) {
        err << u"Não foi possível ler o modelo \"%1\".\n"_s.arg(tplFile);
        return 1;
    }
    Template tpl;
    QString error;
    if (!parseTemplate(tf.readAll(), &tpl, &error)) {
        err << u"Modelo \"%1\" com defeito: %2\n"_s.arg(tplFile, error);
        return 1;
    }

    DataSources data;
    if (parser.isSet(dataOpt)) {
        QFile df(parser.value(dataOpt));
        if (!df.open(QIODevice::ReadOnly)) {
            err << u"Não foi possível ler os dados \"%1\".\n"_s.arg(parser.value(dataOpt));
            return 1;
        }
        if (!dataFromJson(df.readAll(), &data, &error)) {
            err << u"%1: %2\n"_s.arg(parser.value(dataOpt), error);
            return 1;
        }
    }

    const Document doc = layoutReport(tpl, data);
    for (const QString &w : doc.warnings)
        err << u"aviso: %1\n"_s.arg(w);
    if (!exportPdf(doc, parser.value(pdfOpt), &error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
