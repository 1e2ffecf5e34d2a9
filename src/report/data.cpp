/*
 * Holds report data as named tables, each with a list of field names and rows of `QVariant`s. A
 * table can be copied from a query result or built row by row with `addRow`, which widens the
 * table for any new field. Field and table names are matched without regard to case.
 * `dataFromJson` reads an object whose keys are table names and whose values are arrays of row
 * objects, turning JSON numbers, dates and times into typed values. Because `QJsonObject` iterates
 * its keys in sorted order, the tables come out in key order, not file order.
 */
#include "report/data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

DataTable DataTable::fromResultSet(const QString &name, const ResultSet &rs)
{
    DataTable t;
    t.name = name;
    t.fields = rs.columns();
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto &src = rs.row(r);
        t.rows.append(QVariantList(src.begin(), src.end()));
    }
    return t;
}

// The scan is linear and returns the first field equal to the name ignoring case, or -1 when there
// is none.
int DataTable::field(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant DataTable::value(int row, const QString &fieldName) const
{
    const int f = field(fieldName);
    // An unknown field, a row out of range, or a row shorter than the field list gives an invalid
    // `QVariant` rather than failing.
    if (f < 0 || row < 0 || row >= rows.size() || f >= rows.at(row).size())
        return {};
    return rows.at(row).at(f);
}

void DataTable::addRow(const QVariantMap &row)
{
    // A new key is appended to the fields, and every existing row gets a null at the new position,
    // so all rows stay as wide as `fields`. For example, fields [A] plus the row {A:1, B:2} adds
    // B, and older rows read null for B.
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (field(it.key()) < 0) {
            fields.append(it.key());
            for (auto &r : rows)
                r.append(QVariant());
        }
    }
    QVariantList values(fields.size());
    // Because fields match ignoring case, keys "A" and "a" in one map fill the same column; the
    // later key in map order wins.
    for (auto it = row.begin(); it != row.end(); ++it)
        values[field(it.key())] = it.value();
    rows.append(values);
}

// The returned pointer points into `data` and is only meaningful while `data` is not changed.
const DataTable *findTable(const DataSources &data, const QString &name)
{
    for (const DataTable &t : data) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

static QVariant fromJsonValue(const QJsonValue &v)
{
    static const QRegularExpression dateRe(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    static const QRegularExpression timeRe(u"^\\d{2}:\\d{2}(:\\d{2})?$"_s);
    switch (v.type()) {
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole numbers below 2e9 in magnitude fit an int: 3.0 becomes int 3, while 2.5 and 3e9
        // stay double.
        if (d == std::floor(d) && std::abs(d) < 2e9)
            return QVariant(int(d));
        return QVariant(d);
    }
    case QJsonValue::Bool:
        return QVariant(v.toBool());
    case QJsonValue::String: {
        const QString s = v.toString();
        if (dateRe.match(s).hasMatch()) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            // A string shaped like a date or time but not a valid one stays a plain string.
            if (d.isValid())
                return d;
        }
        if (timeRe.match(s).hasMatch()) {
            // Five characters means hours and minutes; otherwise seconds are included.
            const QTime t = QTime::fromString(s, s.size() == 5 ? u"HH:mm"_s : u"HH:mm:ss"_s);
            if (t.isValid())
                return t;
        }
        return s;
    }
    // JSON null, arrays and objects become an invalid `QVariant`.
    default:
        return {};
    }
}

bool dataFromJson(const QByteArray &json, DataSources *out, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (pe.error != QJsonParseError::NoError)
        return fail(u"Arquivo de dados inválido (posição %1): %2"_s.arg(pe.offset).arg(pe.errorString()));
    if (!doc.isObject())
        return fail(u"Arquivo de dados inválido: era esperado um objeto com as fontes de dados."_s);
    // Tables are built into `result`, and `*out` is assigned only after every table is read. Any
    // failure therefore leaves `out` as it was, and row numbers in the messages start at 1.
    DataSources result;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isArray())
            return fail(u"Fonte de dados \"%1\": era esperada uma lista de linhas."_s.arg(it.key()));
        DataTable t;
        t.name = it.key();
        const QJsonArray rows = it.value().toArray();
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).isObject())
                return fail(u"Fonte de dados \"%1\", linha %2: era esperado um objeto."_s.arg(it.key()).arg(i + 1));
            QVariantMap row;
            const QJsonObject o = rows.at(i).toObject();
            for (auto f = o.begin(); f != o.end(); ++f)
                row.insert(f.key(), fromJsonValue(f.value()));
            t.addRow(row);
        }
        result.append(t);
    }
    *out = result;
    return true;
}

} // namespace vellamar::report
