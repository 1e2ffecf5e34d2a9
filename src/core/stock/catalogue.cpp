#include "core/stock/catalogue.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QSqlDatabase>
#include <algorithm>
#include <string.h> // memmem
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {

constexpr char Separator = char(0xFF);

// Above this many rows the change marks are merged into one (same sum), so
// the mark read before every search stays a read of a handful of rows.
constexpr int MergeAbove = 200;

QAtomicInteger<qint64> loads;

const QString MarkSql = u"select coalesce(sum(QUANTAS), 0) from PRODUTOS_MUDANCA"_s;

// Replaces the change rows this snapshot sees by one row holding their sum,
// in one transaction: every snapshot sees the same sum before and after.
// Rows of writers not yet committed are not seen and stay. Two workstations
// merging at once conflict; the loser rolls back and leaves it to the next
// load.
void mergeMarks(Database &db)
{
    try {
        Transaction t(db);
        const ResultSet rs = db.select(u"select count(*), coalesce(sum(QUANTAS), 0) from PRODUTOS_MUDANCA"_s);
        if (rs.isEmpty() || variantInt(rs.value(0, 0)) <= MergeAbove)
            return;
        const qint64 sum = rs.value(0, 1).toLongLong();
        db.exec(u"delete from PRODUTOS_MUDANCA"_s);
        db.exec(u"insert into PRODUTOS_MUDANCA (N, QUANTAS) values (gen_id(PRODUTOS_VERSAO, 1), :q)"_s,
                {{"q", sum}});
        t.commit();
    } catch (const DbError &) {
        // Left as it was: the sum is the same either way.
    }
}

struct Entry
{
    QString connection;
    QString location;
    int opens = 0;
    std::unique_ptr<Catalogue> catalogue;
};

QMutex registryLock;
std::map<const Database *, Entry> &registry()
{
    static std::map<const Database *, Entry> r;
    return r;
}

// Forgets the catalogues of connections that were closed or destroyed (a
// Database removes its connection name when it goes).
void sweep(const Database *keep)
{
    auto &r = registry();
    for (auto it = r.begin(); it != r.end();) {
        const QString &name = it->second.connection;
        if (it->first != keep
            && (!QSqlDatabase::contains(name) || !QSqlDatabase::database(name, false).isOpen()))
            it = r.erase(it);
        else
            ++it;
    }
}

} // namespace

qint64 Catalogue::currentMark(Database &db)
{
    return db.scalar(MarkSql).toLongLong();
}

std::unique_ptr<Catalogue> Catalogue::load(Database &db)
{
    // Without its trigger (an upgrade that could not make it, or someone
    // switched it off) nothing would mark other workstations' changes: no
    // catalogue then, the caller reads the table.
    const QVariant active = db.scalar(
        u"select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'AIUD_PRODUTOS_MUDANCA' "
        "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0"_s);
    if (variantInt(active) != 1)
        throw DbError(u"A marcação de mudanças dos produtos não está ativa."_s,
                      u"trigger AIUD_PRODUTOS_MUDANCA missing or inactive"_s, QString());
    mergeMarks(db);
    std::unique_ptr<Catalogue> c(new Catalogue);
    ResultSet rows;
    {
        // The mark and the rows from one snapshot: the mark says exactly
        // which committed changes the rows hold.
        Transaction t(db);
        c->m_mark = db.scalar(MarkSql).toLongLong();
        rows = db.select(u"select CODIGO, NOME, VALOR from PRODUTOS where NOME is not null order by NOME, CODIGO"_s);
        t.commit();
    }
    const int n = rows.rowCount();
    c->m_rows.reserve(n);
    c->m_starts.reserve(n);
    c->m_names.reserve(size_t(n) * 24);
    for (int r = 0; r < n; ++r) {
        const QVector<QVariant> &row = rows.row(r);
        c->m_starts.push_back(quint32(c->m_names.size()));
        c->m_names += searchFolded(row.value(1).toString()).toStdString(); // as the search compares
        c->m_names += Separator;
        c->m_rows.append(row);
    }
    loads.fetchAndAddRelaxed(1);
    return c;
}

ResultSet Catalogue::search(const QString &needle, int limit) const
{
    ResultSet out({u"CODIGO"_s, u"NOME"_s, u"VALOR"_s}, {});
    if (limit <= 0)
        return out;
    const int n = size();
    if (needle.isEmpty()) {
        for (int i = 0; i < n && i < limit; ++i)
            out.appendRow(m_rows.at(i));
        return out;
    }
    const std::string pattern = needle.toStdString();
    const char *base = m_names.data();
    const size_t total = m_names.size();
    size_t from = 0;
    int found = 0;
    while (found < limit && from < total) {
        const void *hit = memmem(base + from, total - from, pattern.data(), pattern.size());
        if (!hit)
            break;
        const size_t at = size_t(static_cast<const char *>(hit) - base);
        // The name the match lies in: the last one starting at or before it.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), quint32(at));
        const int index = int(next - m_starts.begin()) - 1;
        out.appendRow(m_rows.at(index));
        ++found;
        from = next == m_starts.end() ? total : size_t(*next);
    }
    return out;
}

const Catalogue &catalogueFor(Database &db)
{
    QMutexLocker lock(&registryLock);
    sweep(&db);
    Entry &e = registry()[&db];
    const bool sameConnection = e.catalogue && e.connection == db.connectionName()
        && e.location == db.location() && e.opens == db.openCount();
    if (!sameConnection || Catalogue::currentMark(db) != e.catalogue->mark()) {
        e.catalogue.reset();
        e.connection = db.connectionName();
        e.location = db.location();
        e.opens = db.openCount();
        e.catalogue = Catalogue::load(db);
    }
    return *e.catalogue;
}

void dropCatalogue(Database &db)
{
    QMutexLocker lock(&registryLock);
    registry().erase(&db);
}

qint64 catalogueLoads()
{
    return loads.loadRelaxed();
}

} // namespace vellamar::stock
