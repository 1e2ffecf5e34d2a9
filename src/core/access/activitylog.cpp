/*
 * Writes lines into HISTORICO and reads them back for the log viewer. Both write overloads cut
 * each text to its column width before inserting, so an over-long action is shortened rather than
 * refused. latest builds its where clause from the filter, reads the newest rows and turns each
 * stored HORA into the displayed form through displayTime. operators gives the distinct names that
 * the filter's list offers.
 */
#include "core/access/activitylog.h"

#include "core/app/database.h"
#include "core/app/widths.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

void ActivityLog::write(Database &db, const QString &action)
{
    db.exec(u"insert into HISTORICO (ACAO) values (:ACAO)"_s, {{"ACAO", action.left(widths::Acao)}});
}

void ActivityLog::write(Database &db, const QString &action, const QString &operatorName)
{
    db.exec(u"insert into HISTORICO (OPERADOR, ACAO) values (:OPERADOR, :ACAO)"_s,
            {{"OPERADOR", operatorName.left(widths::Operador)}, {"ACAO", action.left(widths::Acao)}});
}

// The query starts from "where 1 = 1" so that each filter can append an "and" condition without
// tracking whether it is the first one. A negative limit is sent as 0.
ResultSet ActivityLog::latest(Database &db, const ActivityFilter &filter, int limit)
{
    QString where;
    Params params;
    // HORA is ISO text, so whole days compare as text ranges.
    if (filter.from.isValid()) {
        where += u" and HORA >= :desde"_s;
        params.append({"desde", filter.from.toString(u"yyyy-MM-dd"_s)});
    }
    if (filter.to.isValid()) {
        where += u" and HORA < :ate"_s;
        // The upper bound is the day after filter.to, compared with <, so every time on the last
        // day is included: a "to" of the 10th gives HORA < the 11th.
        params.append({"ate", filter.to.addDays(1).toString(u"yyyy-MM-dd"_s)});
    }
    // The name is compared trimmed and in upper case on both sides, so case and surrounding blanks
    // in either the typed or the stored name do not matter.
    const QString op = filter.operador.trimmed().toUpper();
    if (!op.isEmpty()) {
        where += u" and upper(trim(OPERADOR)) = :operador"_s;
        params.append({"operador", op});
    }
    ResultSet rs = db.select(u"select first %1 ID, HORA, OPERADOR, ACAO from HISTORICO where 1 = 1%2 "
                             "order by ID desc"_s.arg(qMax(0, limit))
                                 .arg(where),
                             params);
    // The rows are copied into a new set with the same columns because HORA is rewritten for
    // display. A missing HORA column (hora < 0) or a null HORA is left as read.
    ResultSet out(rs.columns(), {});
    const int hora = rs.column(u"HORA"_s);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVector<QVariant> row = rs.row(r);
        if (hora >= 0 && !row[hora].isNull())
            row[hora] = displayTime(row[hora].toString());
        out.appendRow(std::move(row));
    }
    return out;
}

QStringList ActivityLog::operators(Database &db)
{
    const ResultSet rs = db.select(u"select distinct trim(OPERADOR) as OPERADOR from HISTORICO "
                                   "where trim(coalesce(OPERADOR, '')) <> '' order by 1"_s);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, u"OPERADOR"_s);
    return out;
}

QString ActivityLog::displayTime(const QString &stored)
{
    const QDateTime t = QDateTime::fromString(stored.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    return t.isValid() ? t.toString(u"dd/MM/yyyy HH:mm:ss"_s) : stored;
}

} // namespace vellamar
