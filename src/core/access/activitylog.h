// The activity log as the viewer reads it: the newest entries of HISTORICO
// first, at most a fixed number, optionally within a date range and for one
// operator; and the one way a line is written.
#pragma once

#include "core/app/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vellamar {

class Database;

struct ActivityFilter
{
    QDate from;       // first day shown; null: no lower bound
    QDate to;         // last day shown (whole day); null: no upper bound
    QString operador; // operator's name (case and blanks ignored); empty: all
};

class ActivityLog
{
public:
    static constexpr int Limit = 200; // entries the viewer shows at most

    // ID, HORA, OPERADOR, ACAO of the newest entries (highest ID first)
    // that pass the filter; HORA is shown as dd/mm/yyyy hh:mm:ss.
    static ResultSet latest(Database &db, const ActivityFilter &filter = {}, int limit = Limit);

    // Writes one line, in the caller's transaction (a line never tells of
    // what was rolled back); the table's trigger stamps the moment and,
    // when no operator is given, the connection's user (the operator
    // logged in). Texts longer than their columns are cut, not refused.
    static void write(Database &db, const QString &action);
    static void write(Database &db, const QString &action, const QString &operatorName);

    // The names of the operators found in the log, for the filter's list.
    static QStringList operators(Database &db);

    // HORA as stored ("YYYY-MM-DD HH:MM:SS") in the dd/mm/yyyy hh:mm:ss
    // form; any other text is given back as it is.
    static QString displayTime(const QString &stored);
};

} // namespace vellamar
