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
};

using DataSources = QList<DataTable>;

} // namespace vellamar::report
