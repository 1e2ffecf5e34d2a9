// Data handed to a report: named tables of rows, bound to a template under
// the names the template uses ("frxDBConta", "frxDBEmpresa", ...).
#pragma once

#include "core/app/resultset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vellamar::report {

struct DataTable
{
    QString name;          // the data source name
    QStringList fields;    // field names
    QList<QVariantList> rows;

    static DataTable fromResultSet(const QString &name, const ResultSet &rs);
    int field(const QString &fieldName) const; // case-insensitive; -1 when absent

    // The value of a field in a row; an invalid QVariant when either is absent.
    QVariant value(int row, const QString &fieldName) const;
    // Appends a row given as field -> value (fields missing from the table
    // are added to it).
    void addRow(const QVariantMap &row);
};

using DataSources = QList<DataTable>;

// The table of that name (case-insensitive), or nullptr.
const DataTable *findTable(const DataSources &data, const QString &name);

// Reads data sources from JSON text: one object mapping each source name to
// an array of rows, a row mapping field names to values. Numbers stay
// numbers; "YYYY-MM-DD" becomes a date and "HH:MM:SS" a time. False with a
// Portuguese reason in *error when the text is not such an object.
bool dataFromJson(const QByteArray &json, DataSources *out, QString *error);

} // namespace vellamar::report
