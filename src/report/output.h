// The one rule by which roll printouts (exit coupon, cash report, financial
// movement) go to nothing, a preview or a named printer; and the ways any
// report is put out.
#pragma once

#include "report/data.h"
#include "report/document.h"
#include "report/template.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace vellamar::report {

// EMPRESA's IMPRESSORA, OPCAO and TIPO.
struct OutputSettings
{
    QString impressora;
    int opcao = 0;
    int tipo = 0;
};

// The three settings as the company row holds them (companyRow's result);
// nulls read as empty text and 0.
OutputSettings outputSettings(const ResultSet &empresa);

enum class OutputAction { Nothing, Preview, Print };

// "Nao Imprimir" -> Nothing; "Visualizar" -> Preview; otherwise OPCAO 1 ->
// Print on the printer named IMPRESSORA, anything else -> Preview.
OutputAction decideOutput(const OutputSettings &settings);

// TIPO 1 -> file80, anything else -> file58.
QString rollTemplate(const OutputSettings &settings, const QString &file80, const QString &file58);

// Loads the chosen template from the working folder, binds the data and
// puts it out as decided. False with a Portuguese reason in *error when a
// printer is missing or fails, or the template file is damaged (the caller
// shows it).
bool putOutRoll(const OutputSettings &settings, const QString &file80, const QString &file58,
                const DataSources &data, QWidget *parent, QString *error);

// The A4 reports: load the one template and always show the preview. False
// with a reason in *error when the template file is damaged (the preview
// comes up empty all the same).
bool previewReport(const QString &fileName, const DataSources &data, QWidget *parent, QString *error);

// Where templates are read from: the folder set on purpose, else the
// program's own folder (empty text goes back to the program's folders).
// The folder the program was started in is never one of them.
QString templateFolder();
void setTemplateFolder(const QString &folder);

// Where a template is read from. An absolute name as it is; a relative one
// in the folder set by setTemplateFolder(), or else the first that has it
// of: the executable's folder and ../share/vellamar/reports beside it (the
// installed package); when none has it, the executable's folder.
QString templatePath(const QString &fileName);

// Reads a template by file name (see templatePath()).
// Loading starts from an empty report: a missing file leaves it empty and
// is no error; a damaged file leaves it empty, gives false and a reason.
bool loadTemplate(const QString &fileName, Template *out, QString *error);

// Loads and lays out a report in one go (see loadTemplate for *error).
Document prepareReport(const QString &fileName, const DataSources &data, QString *error);

// Every modal window of the engine (the preview and the dialogs it opens)
// is shown through this runner; the program routes it to its own prompt
// seam so tests answer without a person. By default QDialog::exec().
using WindowRunner = std::function<int(QDialog *)>;
void setWindowRunner(WindowRunner runner);
int runWindow(QDialog *window);

// Shows the preview of a prepared report, modally through the runner.
void showPreview(const Document &doc, QWidget *parent);

} // namespace vellamar::report
