// Fuzz target: any bytes as a report template. What the reader accepts is
// also laid out over data that has every field the template names, so the
// numbers it let through (sizes, margins, heights, formats) reach the
// layout. Nothing may crash, hang or read out of bounds.
#include "report/data.h"
#include "report/layout.h"
#include "report/template.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

using namespace vellamar::report;

namespace {

// Two rows for every source the template reads from, a number, a text and
// a date in turn for the fields it names.
DataSources dataFor(const Template &t)
{
    static const QRegularExpression field(QStringLiteral(R"(\[(?:SUM\()?\s*([A-Za-z_]\w*)\.(\w+))"));
    QMap<QString, QStringList> fields;
    if (!t.masterSource.isEmpty())
        fields[t.masterSource];
    for (const Band &b : t.summaryData)
        fields[b.source];
    auto collect = [&](const QList<Band> &bands) {
        for (const Band &b : bands) {
            for (const TemplateItem &it : b.items) {
                auto m = field.globalMatch(it.text);
                while (m.hasNext()) {
                    const auto hit = m.next();
                    fields[hit.captured(1)].append(hit.captured(2));
                }
            }
        }
    };
    for (const auto *bands : {&t.pageHeader, &t.header, &t.masterData, &t.footer, &t.summary, &t.pageFooter,
                              &t.summaryData})
        collect(*bands);
    for (const Group &g : t.groups) {
        collect({g.header, g.footer});
        const qsizetype dot = g.field.indexOf(QLatin1Char('.'));
        if (dot > 0)
            fields[g.field.left(dot)].append(g.field.mid(dot + 1));
    }
    DataSources data;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        DataTable table;
        table.name = it.key();
        table.fields = it.value();
        table.fields.removeDuplicates();
        for (int row = 0; row < 2; ++row) {
            QVariantList values;
            for (qsizetype f = 0; f < table.fields.size(); ++f) {
                switch ((f + row) % 3) {
                case 0: values << QVariant(1234.5 * (row + 1)); break;
                case 1: values << QVariant(QStringLiteral("JOSÉ DA SILVA")); break;
                default: values << QVariant(QDate(2026, 3, 10 + row)); break;
                }
            }
            table.rows << values;
        }
        data << table;
    }
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(bytes), qsizetype(size));
    Template t;
    QString error;
    if (!parseTemplate(xml, &t, &error)) {
        // A refusal always says why.
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    const Document doc = layoutReport(t, dataFor(t), QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
    if (doc.pages.isEmpty())
        __builtin_trap();
    return 0;
}
