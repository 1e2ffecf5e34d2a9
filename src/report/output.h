// The one rule by which roll printouts (exit coupon, cash report, financial
// movement) go to nothing, a preview or a named printer.
#pragma once

#include "report/data.h"

#include <QString>

class QWidget;

namespace vellamar::report {

// EMPRESA's IMPRESSORA, OPCAO and TIPO.
struct OutputSettings
{
    QString impressora;
    int opcao = 0;
    int tipo = 0;
};

enum class OutputAction { Nothing, Preview, Print };

// "Nao Imprimir" -> Nothing; "Visualizar" -> Preview; otherwise OPCAO 1 ->
// Print on the printer named IMPRESSORA, anything else -> Preview.
OutputAction decideOutput(const OutputSettings &settings);

// TIPO 1 -> file80, anything else -> file58.
QString rollTemplate(const OutputSettings &settings, const QString &file80, const QString &file58);

// Loads the chosen template from the working folder, binds the data and
// puts it out as decided. False with a Portuguese reason in *error when a
// printer is missing or fails (the caller shows it).
bool putOutRoll(const OutputSettings &settings, const QString &file80, const QString &file58,
                const DataSources &data, QWidget *parent, QString *error);

} // namespace vellamar::report
