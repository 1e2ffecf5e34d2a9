/*
 * RecordStore turns a TableSpec into SQL on a Database. all and search read many rows, read and
 * keyWhere find one, and insert, update and remove write under a full-access check and a retry on
 * lock conflict. Each write passes its values through normalised, which maps them onto described
 * columns with their case, length and number rules. The write then runs in a Transaction with the
 * beforeWrite or beforeRemove hook, checks and locks the rows it points at, and turns
 * duplicate-key and foreign-key errors into Refusals worded for the operator. Single-row specs
 * leave the key out of every statement.
 */
#include "core/registries/recordstore.h"

#include "core/access/accesslevel.h"
#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

namespace {

bool isForeignKeyViolation(const DbError &e)
{
    // Either the engine code or engine text mentioning FOREIGN KEY counts, whichever of the two
    // the error carries.
    return e.code() == u"-530"_s || e.engineText().contains(u"FOREIGN KEY"_s, Qt::CaseInsensitive);
}

} // namespace

RecordStore::RecordStore(Database &db, TableSpec tableSpec) : m_db(db), m_spec(std::move(tableSpec))
{
    m_spec.check();
}

QString RecordStore::orderBy() const
{
    // An explicit order wins; otherwise rows come by key, and a spec with neither gets no ORDER BY
    // in all().
    return m_spec.order.isEmpty() ? m_spec.key : m_spec.order;
}

QString RecordStore::selectList() const
{
    QStringList cols;
    // The key comes first and only once: the loop skips a field that repeats it in any letter
    // case.
    if (!m_spec.singleRow())
        cols << m_spec.key;
    for (const Field &f : m_spec.fields) {
        if (f.column.compare(m_spec.key, Qt::CaseInsensitive) != 0)
            cols << f.column;
    }
    return cols.join(u", "_s);
}

ResultSet RecordStore::all() const
{
    const QString order = orderBy();
    return m_db.select(u"SELECT %1 FROM %2"_s.arg(selectList(), m_spec.table)
                       + (order.isEmpty() ? QString() : u" ORDER BY "_s + order));
}

ResultSet RecordStore::search(const QString &typed, int limit) const
{
    const Field *name = m_spec.searchField();
    // Only a keyed spec with a searchable field can be searched; any other call is a programming
    // error, not a refusal.
    if (!name || m_spec.singleRow())
        throw std::logic_error("registry description: no searchable field");
    QStringList cols{m_spec.key};
    for (const Field &f : m_spec.fields) {
        if (f.searchable && f.column.compare(m_spec.key, Qt::CaseInsensitive) != 0)
            cols << f.column;
    }
    // The limit is a number we hold, never text from the operator.
    // Upper-cased whole on both sides: a name stored with lower-case
    // accented letters (as a-z-only capitals left them) is found too.
    // Accents aside: "agua" finds ÁGUA MINERAL.
    const QString sql = u"SELECT FIRST %1 %2 FROM %3 WHERE %6 LIKE :padrao ESCAPE '\\' ORDER BY %4, %5"_s.arg(
        QString::number(qMax(0, limit)), cols.join(u", "_s), m_spec.table, name->column, m_spec.key,
        searchColumn(name->column));
    // Arguments fill %1 to %6 in order: the limit (a negative one becomes FIRST 0), the columns,
    // the table, the name column and key for ordering, and searchColumn's expression for the LIKE.
    // Equal names therefore come back by key.
    return m_db.select(sql, {{"padrao", likeContaining(typed)}});
}

Record RecordStore::recordOf(const ResultSet &rs, int row) const
{
    Record r;
    // Upper-cased column names give Record keys the same spelling however the driver reports them.
    for (int c = 0; c < rs.columnCount(); ++c)
        r.insert(rs.columns().at(c).toUpper(), rs.value(row, c));
    return r;
}

std::optional<Record> RecordStore::read(const QVariant &key) const
{
    // A single-row table ignores key and gives the first row from all(), or nothing when the table
    // is empty.
    if (m_spec.singleRow()) {
        const ResultSet one = all();
        return one.isEmpty() ? std::nullopt : std::optional<Record>(recordOf(one, 0));
    }
    const ResultSet rs = m_db.select(u"SELECT %1 FROM %2 WHERE %3 = :chave"_s.arg(selectList(), m_spec.table, m_spec.key),
                                     {{"chave", key}});
    if (rs.isEmpty())
        return std::nullopt;
    return recordOf(rs, 0);
}

QVariant RecordStore::keyWhere(const QString &column, const QVariant &value) const
{
    if (m_spec.singleRow())
        throw std::logic_error("registry: a single-row table has no keys");
    const Field *f = m_spec.field(column);
    // The key column is accepted even when it is not described as a field.
    if (!f && column.compare(m_spec.key, Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("registry: unknown column " + column.toStdString());
    // Ties on the value resolve to the first row in orderBy(), so the same key comes back each
    // time.
    const QString sql = u"SELECT FIRST 1 %1 FROM %2 WHERE %3 = :valor ORDER BY %4"_s.arg(
        m_spec.key, m_spec.table, f ? f->column : m_spec.key, orderBy());
    const ResultSet rs = m_db.select(sql, {{"valor", value}});
    return rs.isEmpty() ? QVariant() : rs.value(0, 0);
}

Record RecordStore::normalised(const Record &values) const
{
    Record out;
    // Only the columns given are checked and returned, so an update touches just those columns.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const Field *f = m_spec.field(it.key());
        if (!f) {
            // The key may be passed without being a described field; it is kept under the spec's
            // own spelling.
            if (it.key().compare(m_spec.key, Qt::CaseInsensitive) == 0) {
                out.insert(m_spec.key, it.value());
                continue;
            }
            throw std::invalid_argument("registry: column not described " + it.key().toStdString());
        }
        QVariant v = it.value();
        // blank is worked out before conversion: for number kinds, an empty or all-blank string
        // becomes NULL instead of a refusal.
        const bool blank = v.isNull() || (v.typeId() == QMetaType::QString && trimCtl(v.toString()).isEmpty());
        if (f->isText()) {
            // Text keeps blanks as empty strings; memos are cased but not trimmed. Length is
            // checked after casing and trimming, so 41 characters in a 40-character field are
            // refused, with 41 in the message.
            QString t = applyLetterCase(v.toString(), f->letterCase);
            if (f->kind == FieldKind::Text)
                t = trimCtl(t);
            if (f->maxLength > 0 && t.size() > f->maxLength)
                throw Refusal(u"\"%1\" aceita no máximo %2 caracteres (foram digitados %3). Nada foi gravado."_s.arg(
                    f->caption, QString::number(f->maxLength), QString::number(t.size())));
            v = t;
        } else if (blank) {
            v = QVariant();
        } else if (f->kind == FieldKind::Integer) {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // Reading as a long long first refuses a value beyond int range, such as 3000000000,
            // instead of letting it wrap.
            if (!ok || n < INT_MIN || n > INT_MAX)
                throw Refusal(u"\"%1\" precisa ser um número inteiro. Nada foi gravado."_s.arg(f->caption));
            v = int(n);
        } else {
            bool ok = false;
            const double x = v.toDouble(&ok);
            // NaN and infinity are refused; money also goes through checkAmount and is stored
            // rounded to cents.
            if (!ok || !std::isfinite(x))
                throw Refusal(u"\"%1\" precisa ser um número. Nada foi gravado."_s.arg(f->caption));
            if (f->kind == FieldKind::Money)
                checkAmount(x, f->caption);
            v = f->kind == FieldKind::Money ? roundCents(x) : x;
        }
        // Required is checked on the converted value, so a blank number or a text of only blanks
        // is refused.
        if (f->required && (v.isNull() || (f->isText() && trimCtl(v.toString()).isEmpty())))
            throw Refusal(u"Preencha \"%1\". Nada foi gravado."_s.arg(f->caption));
        out.insert(f->column, v);
    }
    return out;
}

void RecordStore::requireAll(const Record &row) const
{
    // normalised sees only the columns given, so on insert this catches a required field left out
    // of the values altogether; update does not call it.
    for (const Field &f : m_spec.fields) {
        if (f.required && !row.contains(f.column))
            throw Refusal(u"Preencha \"%1\". Nada foi gravado."_s.arg(f.caption));
    }
}

void RecordStore::holdLookups(const Record &row, const QVariant &key)
{
    // Only lookup columns present in the row being written are checked; with none present, no
    // query runs.
    const bool pointsAnywhere = std::any_of(m_spec.refersTo.cbegin(), m_spec.refersTo.cend(),
                                            [&](const Lookup &l) { return row.contains(l.column); });
    if (!pointsAnywhere)
        return;
    // A row being changed that keeps what it pointed at is left as it is,
    // even when that row is gone since (older data): only a new choice is
    // checked.
    ResultSet stored;
    // On update, the stored row tells an unchanged choice from a new one; on insert key is
    // invalid, so every lookup present is checked.
    if (key.isValid() && !m_spec.singleRow())
        stored = m_db.select(u"SELECT * FROM %1 WHERE %2 = :chave"_s.arg(m_spec.table, m_spec.key), {{"chave", key}});
    for (const Lookup &l : m_spec.refersTo) {
        if (!row.contains(l.column))
            continue;
        const QVariant v = row.value(l.column);
        // An empty, blank or zero value means no choice, so nothing is looked up.
        if (!v.isValid() || v.isNull() || variantText(v).trimmed().isEmpty() || variantInt(v) == 0)
            continue;
        if (!stored.isEmpty() && variantText(stored.value(0, l.column)).trimmed() == variantText(v).trimmed())
            continue;
        // Locked: a deletion of that row waits for this write and then
        // finds it pointing there (and is refused), or this write waits for
        // the deletion and finds the row gone.
        if (m_db.select(u"SELECT %1 FROM %2 WHERE %1 = :valor WITH LOCK"_s.arg(l.key, l.table), {{"valor", v}})
                .isEmpty())
            throw Refusal(u"%1 não existe mais (foi excluído em outro terminal). Escolha outro. Nada foi gravado."_s
                              .arg(l.chosen));
    }
}

void RecordStore::refuseConstraint(const DbError &e) const
{
    // Only duplicate keys are translated; any other constraint error leaves again as a DbError.
    if (e.isDuplicateKey()) {
        // Firebird names the column and value that clashed.
        static const QRegularExpression clash(u"Problematic key value is \\(\"([^\"]+)\" = (.*)\\)"_s);
        const QRegularExpressionMatch m = clash.match(e.engineText());
        if (m.hasMatch()) {
            const QString column = m.captured(1);
            QString value = m.captured(2).trimmed();
            // Example: for ("NOME" = 'ABC') the column is NOME and the value ABC once its quotes
            // are stripped; unquoted values stay as captured.
            if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
                value = value.mid(1, value.size() - 2);
            // A clash on the key speaks of the code; a clash on another column names its caption,
            // or the raw column when the spec does not describe it.
            if (column.compare(m_spec.key, Qt::CaseInsensitive) == 0)
                throw Refusal(u"Já existe um registro com o código %1. Nada foi gravado."_s.arg(value));
            const Field *f = m_spec.field(column);
            throw Refusal(u"Já existe um registro com \"%1\" igual a %2. Nada foi gravado."_s.arg(
                f ? f->caption : column, value));
        }
        throw Refusal(u"Já existe um registro com esses dados. Nada foi gravado."_s);
    }
    throw e;
}

QVariant RecordStore::insert(const Record &values)
{
    // Access is checked once, before the retry loop and before any database work.
    requireFullAccessFor(m_db, u"alterar os cadastros"_s);
    // A write that waited for another workstation's lock (on a row it
    // points at, or on the same key) starts again once that work commits.
    return retryOnConflict(m_db, [&] { return insertOnce(values); });
}

QVariant RecordStore::insertOnce(const Record &values)
{
    // Refused before normalising, so nothing is read, generated or locked.
    if (m_spec.singleRow())
        throw std::logic_error("registry: a single-row table takes no new rows");
    // requireAll runs on the normalised row, where a required field given as blanks has already
    // been refused.
    Record row = normalised(values);
    requireAll(row);
    QVariant key;
    try {
        Transaction tx(m_db);
        if (!m_spec.generator.isEmpty()) {
            // RDB$DATABASE always holds exactly one row.
            key = m_db.scalar(u"SELECT GEN_ID(%1, 1) FROM RDB$DATABASE"_s.arg(m_spec.generator));
            const qlonglong n = key.toLongLong();
            // Example: with maxKey 99, as for payment forms, a generator that reaches 100 refuses
            // the insert.
            if (m_spec.maxKey > 0 && (n < 1 || n > m_spec.maxKey))
                throw Refusal(u"O próximo código seria %1, fora do limite de 1 a %2 deste cadastro. "
                              "Nada foi gravado."_s.arg(QString::number(n), QString::number(m_spec.maxKey)));
            row.insert(m_spec.key, key);
        } else {
            key = row.value(m_spec.key);
            if (!key.isValid() || key.isNull())
                throw std::invalid_argument("registry: a table without generator needs the key in the values");
        }
        // The hook may change the row; its result is normalised again and the generated key is put
        // back, so the key stays what was generated.
        if (m_beforeWrite) {
            m_beforeWrite(m_db, row, key, true);
            row = normalised(row);
            row.insert(m_spec.key, key);
        }
        QStringList cols;
        QStringList marks;
        Params params;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            // Parameters are named v0, v1 and so on by position, so values never enter the SQL
            // text.
            const QString p = u"v%1"_s.arg(cols.size());
            cols << it.key();
            marks << u":"_s + p;
            params.append({p, it.value()});
        }
        // Lookups are checked and locked just before the INSERT, inside the same transaction.
        holdLookups(row, {});
        m_db.exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(m_spec.table, cols.join(u", "_s), marks.join(u", "_s)),
                  params);
        tx.commit();
    } catch (const DbError &e) {
        // refuseConstraint throws on every path, so the return below follows only a commit.
        refuseConstraint(e);
    }
    return key;
}

void RecordStore::update(const QVariant &key, const Record &values)
{
    requireFullAccessFor(m_db, u"alterar os cadastros"_s);
    retryOnConflict(m_db, [&] { updateOnce(key, values); });
}

void RecordStore::updateOnce(const QVariant &key, const Record &values)
{
    Record row = normalised(values);
    // An update never changes the key; the key only selects the row.
    row.remove(m_spec.key);
    try {
        Transaction tx(m_db);
        if (m_beforeWrite) {
            m_beforeWrite(m_db, row, key, false);
            row = normalised(row);
            row.remove(m_spec.key);
        }
        QStringList sets;
        Params params;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const QString p = u"v%1"_s.arg(sets.size());
            sets << u"%1 = :%2"_s.arg(it.key(), p);
            params.append({p, it.value()});
        }
        // A single-row table has its one row changed whatever the key.
        QString where;
        Params keyParam;
        // keyParam goes alone to the COUNT query; params, which carries the values as well, goes
        // to the UPDATE.
        if (!m_spec.singleRow()) {
            where = u" WHERE %1 = :chave"_s.arg(m_spec.key);
            keyParam.append({u"chave"_s, key});
            params.append({u"chave"_s, key});
        }
        holdLookups(row, key);
        // With nothing to change, still learn whether the row is there.
        const int n = sets.isEmpty()
            ? variantInt(m_db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(m_spec.table) + where, keyParam))
            : m_db.exec(u"UPDATE %1 SET %2"_s.arg(m_spec.table, sets.join(u", "_s)) + where, params);
        if (n < 1)
            throw Refusal(u"Este registro (código %1) foi excluído em outro terminal. Nada foi gravado."_s.arg(
                variantText(key)));
        tx.commit();
    } catch (const DbError &e) {
        refuseConstraint(e);
    }
}

bool RecordStore::remove(const QVariant &key)
{
    requireFullAccessFor(m_db, u"alterar os cadastros"_s);
    // A single-row table refuses deletion before the retry starts.
    if (m_spec.singleRow())
        throw std::logic_error("registry: a single-row table keeps its row");
    // A deletion that waited for another workstation's lock on the row (a
    // line charging a product, a room saved with a category) starts again
    // once that work commits, and then counts what now refers to the row.
    return retryOnConflict(m_db, [&] { return removeOnce(key); });
}

bool RecordStore::removeOnce(const QVariant &key)
{
    try {
        Transaction tx(m_db);
        // Each reference is counted first; the first one in use refuses with its count, as in
        // "usado por 3 produto(s)".
        for (const Reference &r : m_spec.referencedBy) {
            const int n = variantInt(m_db.scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = :chave"_s.arg(r.table, r.column),
                                                 {{"chave", key}}));
            if (n > 0)
                throw Refusal(u"Este registro é usado por %1 %2 e não pode ser excluído."_s.arg(QString::number(n),
                                                                                              r.what));
        }
        // The hook runs after the reference counts and before the DELETE, inside the same
        // transaction.
        if (m_beforeRemove)
            m_beforeRemove(m_db, key);
        const int n = m_db.exec(u"DELETE FROM %1 WHERE %2 = :chave"_s.arg(m_spec.table, m_spec.key), {{"chave", key}});
        tx.commit();
        // False when no row had that key, as when it was deleted elsewhere meanwhile.
        return n > 0;
    } catch (const DbError &e) {
        // A foreign key not covered by referencedBy still becomes a refusal, naming the other
        // table when the engine text gives one different from this table.
        if (isForeignKeyViolation(e)) {
            static const QRegularExpression onTable(u"on table \"([^\"]+)\""_s);
            const QString other = onTable.match(e.engineText()).captured(1);
            throw Refusal(other.isEmpty() || other.compare(m_spec.table, Qt::CaseInsensitive) == 0
                              ? u"Este registro ainda é usado em outro cadastro e não pode ser excluído."_s
                              : u"Este registro ainda é usado em %1 e não pode ser excluído."_s.arg(other));
        }
        // Any other database error passes on unchanged.
        throw;
    }
}

} // namespace vellamar::registries
