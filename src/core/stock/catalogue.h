// The products' names kept in memory, so a name search answers at every
// keystroke without scanning the table for "NOME LIKE '%...%'".
//
// One catalogue per open connection (catalogueFor). It holds CODIGO, NOME and
// VALOR of every named product in the order "order by NOME, CODIGO" gives,
// together with the change mark (PRODUTOS_MUDANCA) read in the same snapshot
// transaction. Before every search one cheap statement reads the mark again;
// a different mark means some product change was committed since the load,
// and the catalogue is loaded again.
//
// Why a table and not a generator alone: a generator moves when the writer's
// statement runs, before it commits, so a reload between the two would take
// the new mark with the old rows and stay stale. The trigger on PRODUTOS
// instead inserts one row per writing transaction into PRODUTOS_MUDANCA;
// that row becomes visible exactly when the writer commits (never when it
// rolls back), so the sum of QUANTAS seen by a snapshot grows with every
// product change committed before it, whichever program made it (this
// program's windows, another workstation, a script run in isql). What the
// marks cannot see: the trigger switched off or dropped while a catalogue
// is loaded (a load checks it is active and otherwise leaves the search to
// the statement).
#pragma once

#include "core/app/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <string>
#include <vector>

namespace vellamar {
class Database;
}

namespace vellamar::stock {

class Catalogue
{
public:
    // Reads every named product and the change mark in one snapshot
    // transaction. Throws DbError.
    static std::unique_ptr<Catalogue> load(Database &db);

    // The change mark as it stands now (one statement, its own snapshot).
    // Throws DbError.
    static qint64 currentMark(Database &db);

    qint64 mark() const { return m_mark; }
    int size() const { return int(m_starts.size()); }

    // The first `limit` products whose name, upper-cased whole, contains
    // `needle` (the exact characters, UTF-8; the caller upper-cases it), in
    // catalogue order; columns CODIGO, NOME, VALOR as stored.
    ResultSet search(const QString &needle, int limit) const;

private:
    Catalogue() = default;

    qint64 m_mark = 0;
    // Every name upper-cased whole in UTF-8, in catalogue order, each followed by 0xFF (a byte
    // that never occurs in UTF-8, so no match runs across two names).
    std::string m_names;
    std::vector<quint32> m_starts;          // where each name begins in m_names
    QVector<QVector<QVariant>> m_rows;      // CODIGO, NOME, VALOR as read
};

// The catalogue of this connection, loaded again when products changed
// since (or the connection was reopened). Throws DbError.
const Catalogue &catalogueFor(Database &db);

// Drops this connection's catalogue (next search loads it again).
void dropCatalogue(Database &db);

// How many times a catalogue was loaded in this process (tests, bench).
qint64 catalogueLoads();

} // namespace vellamar::stock
