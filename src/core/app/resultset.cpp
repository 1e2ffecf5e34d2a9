/*
 * Indexes a fully read result's columns by upper-cased name and turns its QVariant cells into the
 * text, int and double the windows read, with null or unparsable values reading as empty text or
 * zero.
 */
#include "core/app/resultset.h"

#include "core/app/text.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace vellamar {

ResultSet::ResultSet(QStringList columns, QVector<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns.at(i).trimmed().toUpper();
        // The first of duplicate names keeps the slot, so when two columns are both named ID, "id"
        // reads the earlier one.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int ResultSet::column(const QString &name) const
{
    return m_index.value(name.trimmed().toUpper(), -1);
}

QVariant ResultSet::value(int row, int col) const
{
    // A row or column out of range, including the -1 column() gives for an unknown name, reads as
    // an invalid QVariant, which the typed readers turn into empty text or zero.
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return {};
    return m_rows.at(row).value(col);
}

QVariant ResultSet::value(int row, const QString &name) const
{
    return value(row, column(name));
}

bool ResultSet::isNull(int row, const QString &name) const
{
    const QVariant v = value(row, name);
    return !v.isValid() || v.isNull();
}

QString ResultSet::text(int row, const QString &name) const
{
    return variantText(value(row, name));
}

int ResultSet::integer(int row, const QString &name) const
{
    return variantInt(value(row, name));
}

double ResultSet::number(int row, const QString &name) const
{
    return variantDouble(value(row, name));
}

QString variantText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole doubles below 1e15 print as integers, e.g. 12.0 as "12"; the bound keeps the
        // qint64 cast in range.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return plainNumber(d); // 15 significant digits, never an exponent
    }
    default:
        return v.toString();
    }
}

int variantInt(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // llround rounds halves away from zero, so 2.5 reads 3 and -2.5 reads -3.
        return int(std::llround(v.toDouble()));
    case QMetaType::QString: {
        const int i = trimCtl(v.toString()).toInt(&ok);
        return ok ? i : 0;
    }
    default: {
        const qlonglong i = v.toLongLong(&ok);
        return ok ? int(i) : 0;
    }
    }
}

double variantDouble(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    if (v.typeId() == QMetaType::QString) {
        QString s = trimCtl(v.toString());
        // A decimal comma is accepted, so "12,50" reads 12.5; text that still fails to parse reads
        // 0.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = s.toDouble(&ok);
        return ok ? d : 0.0;
    }
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace vellamar
