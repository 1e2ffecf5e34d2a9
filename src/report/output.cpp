/*
 * Finds, loads and puts out report templates. outputSettings reads a company row into
 * OutputSettings, decideOutput turns them into nothing, a preview or a print, and rollTemplate
 * picks the 80 or the 58 template file. Template files named without a folder are looked up
 * through programFolders, whose default folders a setTemplateFolder override replaces.
 * prepareReport loads and lays out a template, and previewReport and putOutRoll then show or print
 * the result. Windows open through runWindow, so an installed runner can take the place of a modal
 * exec.
 */
#include "report/output.h"

#include "report/layout.h"
#include "report/preview.h"
#include "report/render.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

namespace {

QString &folderSetting()
{
    // Process-wide override set by setTemplateFolder; empty means the default folders are used.
    static QString folder;
    return folder;
}

WindowRunner &runnerSetting()
{
    static WindowRunner runner;
    return runner;
}

} // namespace

OutputSettings outputSettings(const ResultSet &empresa)
{
    OutputSettings s;
    // With no company row, every setting keeps its default.
    if (empresa.isEmpty())
        return s;
    s.impressora = empresa.text(0, u"IMPRESSORA"_s);
    s.opcao = empresa.integer(0, u"OPCAO"_s);
    s.tipo = empresa.integer(0, u"TIPO"_s);
    return s;
}

OutputAction decideOutput(const OutputSettings &settings)
{
    // The printer name also carries the modes: the exact text "Nao Imprimir" skips output and
    // "Visualizar" forces a preview. Any other name prints only when OPCAO is 1.
    if (settings.impressora == u"Nao Imprimir"_s)
        return OutputAction::Nothing;
    if (settings.impressora == u"Visualizar"_s)
        return OutputAction::Preview;
    return settings.opcao == 1 ? OutputAction::Print : OutputAction::Preview;
}

QString rollTemplate(const OutputSettings &settings, const QString &file80, const QString &file58)
{
    // Any TIPO other than 1 chooses the 58 file.
    return settings.tipo == 1 ? file80 : file58;
}

namespace {

// The folders a template named without one is looked for in, in order.
QStringList programFolders()
{
    // When an override folder is set, it is the only place searched.
    if (!folderSetting().isEmpty())
        return {folderSetting()};
    // Without a QCoreApplication there is no executable path, so no folder is searched and
    // templatePath returns the name unchanged.
    if (!QCoreApplication::instance())
        return {};
    // Beside the executable (a build or a portable install), then the
    // installed copy in ../share/vellamar/reports (a package). Never the
    // folder the program was started in: a template planted there would be
    // printed as the house's own.
    const QDir exe(QCoreApplication::applicationDirPath());
    return {exe.path(), QDir::cleanPath(exe.filePath(u"../share/vellamar/reports"_s))};
}

} // namespace

QString templateFolder()
{
    const QStringList folders = programFolders();
    return folders.isEmpty() ? QString() : folders.first();
}

void setTemplateFolder(const QString &folder)
{
    folderSetting() = folder;
}

QString templatePath(const QString &fileName)
{
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    const QStringList folders = programFolders();
    for (const QString &folder : folders) {
        // The first folder that holds the file wins, so a copy beside the executable takes
        // precedence over the installed one.
        const QString candidate = QDir::cleanPath(QDir(folder).filePath(fileName));
        if (QFile::exists(candidate))
            return candidate;
    }
    // Found nowhere: the first folder's path, which loads as an empty report.
    return folders.isEmpty() ? fileName : QDir::cleanPath(QDir(folders.first()).filePath(fileName));
}

bool loadTemplate(const QString &fileName, Template *out, QString *error)
{
    *out = Template();
    const QString path = templatePath(fileName);
    QFile f(path);
    // A missing file is not an error: *out stays the default Template set above.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"Não foi possível ler o modelo de relatório \"%1\"."_s.arg(QFileInfo(path).fileName());
        return false;
    }
    Template t;
    QString why;
    // On a parse failure *out stays the default Template, never a partly parsed one.
    if (!parseTemplate(f.readAll(), &t, &why)) {
        if (error)
            *error = u"O modelo de relatório \"%1\" está com defeito e não pôde ser usado:\n%2"_s.arg(
                QFileInfo(path).fileName(), why);
        return false;
    }
    *out = t;
    return true;
}

Document prepareReport(const QString &fileName, const DataSources &data, QString *error)
{
    Template t;
    // The load result is ignored: on failure the template stays default, and only the text in
    // *error tells the caller.
    loadTemplate(fileName, &t, error);
    return layoutReport(t, data);
}

void setWindowRunner(WindowRunner runner)
{
    runnerSetting() = std::move(runner);
}

int runWindow(QDialog *window)
{
    // An installed runner is called instead of exec, and its result is returned.
    if (runnerSetting())
        return runnerSetting()(window);
    return window->exec();
}

void showPreview(const Document &doc, QWidget *parent)
{
    PreviewWindow preview(doc, parent);
    runWindow(&preview);
}

bool previewReport(const QString &fileName, const DataSources &data, QWidget *parent, QString *error)
{
    QString why;
    const Document doc = prepareReport(fileName, data, &why);
    // The preview opens even when loading the template failed; the failure is reported only after
    // the window returns.
    showPreview(doc, parent);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool putOutRoll(const OutputSettings &settings, const QString &file80, const QString &file58,
                const DataSources &data, QWidget *parent, QString *error)
{
    const OutputAction action = decideOutput(settings);
    // Nothing to do counts as success, and no template is loaded.
    if (action == OutputAction::Nothing)
        return true;
    QString why;
    const Document doc = prepareReport(rollTemplate(settings, file80, file58), data, &why);
    bool ok = why.isEmpty();
    if (action == OutputAction::Preview) {
        showPreview(doc, parent);
    } else {
        QString printError;
        if (!printOnPrinter(doc, settings.impressora, &printError)) {
            // Template and printer failures are both kept, separated by a blank line.
            why = why.isEmpty() ? printError : why + u"\n\n"_s + printError;
            ok = false;
        }
    }
    if (!ok && error)
        *error = why;
    return ok;
}

} // namespace vellamar::report
