// The layout engine: a template and its data become pages of positioned
// items. Nothing here draws.
#pragma once

#include "core/app/clock.h"

#include "report/data.h"
#include "report/document.h"
#include "report/template.h"

#include <QDateTime>

namespace vellamar::report {

// Lays the template out over the data. now is the moment printed by [DATE]
// and [TIME]. An empty template gives one empty page.
Document layoutReport(const Template &tpl, const DataSources &data, const QDateTime &now = clock::now());

// The text of a text item with its [expressions] worked out against one
// row of the master source (row -1: none) and a sum range. Exposed for the
// tests of the expression rules.
struct ExpressionContext
{
    const DataSources *data = nullptr;
    QString master;
    int row = -1;
    int sumFirst = 0, sumLast = -1; // master rows summed by SUM(), inclusive
    int page = 1;
    QDateTime now;
    QStringList *warnings = nullptr;
};
QString expandText(const QString &text, const QString &format, const ExpressionContext &ctx);

// Placeholder replaced by the page count once every page is laid out.
inline constexpr QChar PagesMarker = QChar(0x2063);

} // namespace vellamar::report
