// Fuzz target: any bytes as the report tool's data file (JSON: each source
// a list of rows). What the reader accepts is laid out with every template
// the program ships, so values of any type, sources of any name and rows of
// any shape reach the layout. Nothing may crash, hang or read out of
// bounds; a refused file always says why.
#include "report/data.h"
#include "report/layout.h"
#include "report/template.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

using namespace vellamar::report;

namespace {

QList<Template> shippedTemplates()
{
    QList<Template> out;
    const QDir dir(QStringLiteral(VELLAMAR_REPORTS_DIR));
    for (const QString &name : dir.entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        Template t;
        QString error;
        if (f.open(QIODevice::ReadOnly) && parseTemplate(f.readAll(), &t, &error))
            out.append(t);
    }
    if (out.isEmpty())
        __builtin_trap(); // the fuzzing would test nothing
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const QList<Template> templates = shippedTemplates();
    static const QDateTime now(QDate(2026, 12, 13), QTime(15, 30));
    DataSources data;
    QString error;
    if (!dataFromJson(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size)), &data, &error)) {
        if (error.isEmpty() || !data.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (const DataTable &t : data) {
        if (findTable(data, t.name) == nullptr)
            __builtin_trap();
    }
    for (const Template &t : templates)
        layoutReport(t, data, now);
    return 0;
}
