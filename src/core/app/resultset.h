// A fully read query result. Every read in the program is fetched to the end
// and its statement released at once, so no cursor (and no Firebird
// transaction) outlives the call that made it: the next read always sees what
// other workstations have committed.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vellamar {

class ResultSet
{
public:
    ResultSet() = default;
    ResultSet(QStringList columns, QVector<QVector<QVariant>> rows);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList &columns() const { return m_columns; }

    // Column index by name, case-insensitive; -1 when absent.
    int column(const QString &name) const;
    bool hasColumn(const QString &name) const { return column(name) >= 0; }

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
    bool isNull(int row, const QString &name) const;

    // Typed reads: an empty value reads as empty text or 0, as the windows
    // expect; FLOAT noise is left to the caller (round on display).
    QString text(int row, const QString &name) const;
    int integer(int row, const QString &name) const;
    double number(int row, const QString &name) const;

    const QVector<QVariant> &row(int r) const { return m_rows.at(r); }
    void appendRow(QVector<QVariant> row) { m_rows.append(std::move(row)); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index; // upper-cased name -> column
    QVector<QVector<QVariant>> m_rows;
};

// Reads a QVariant the way the windows read a field.
QString variantText(const QVariant &v);
int variantInt(const QVariant &v);
double variantDouble(const QVariant &v);

} // namespace vellamar
