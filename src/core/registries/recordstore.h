// Reads and writes the rows of one registry table through its description.
// Statements are built from the description's identifiers only; every value
// is bound. Each write is one transaction. What the operator must be told
// (a duplicate, a row still in use, a value too long, a key over its
// ceiling, a row deleted elsewhere) is a Refusal; any other failure stays
// a DbError.
#pragma once

#include "core/app/resultset.h"
#include "core/registries/tablespec.h"

#include <functional>
#include <optional>

namespace vellamar {
class Database;
class DbError;
} // namespace vellamar

namespace vellamar::registries {

class RecordStore
{
public:
    // Checks the description (std::invalid_argument when it is not sound).
    RecordStore(Database &db, TableSpec tableSpec);

    const TableSpec &tableSpec() const { return m_spec; }
    Database &db() const { return m_db; }

    // A single-row table (no key) is read and updated only: update() changes
    // its one row, read() gives it, insert(), remove() and search() are
    // programming errors there (std::logic_error).

    // Every row: the key, then every field's column, in the description's order.
    ResultSet all() const;
    // At most limit rows whose search field contains typed (both
    // upper-cased whole, accented letters included), by that field: the key and the searchable fields. Any
    // character typed is taken as itself (a quote, "%" and "_" too).
    ResultSet search(const QString &typed, int limit) const;
    // One row by its key; nullopt when there is none.
    std::optional<Record> read(const QVariant &key) const;
    // The key of the first row (in the description's order) whose column
    // equals value; an invalid QVariant when none does.
    QVariant keyWhere(const QString &column, const QVariant &value) const;

    // Writes a new row and gives its key: drawn from the generator in the
    // same transaction (or given in values when the description names no
    // generator; std::invalid_argument when it is not).
    QVariant insert(const Record &values);
    // Writes the fields named in values; the others keep what they hold.
    void update(const QVariant &key, const Record &values);
    // Deletes the row; false when it was already gone. A deletion that
    // meets another workstation's lock on the row starts again once that
    // work has committed (retryOnConflict).
    bool remove(const QVariant &key);

    // The values as they will be written: letter case applied, numbers
    // read, lengths and amounts (0 to MaxAmount, numberbounds.h) checked
    // (Refusal naming the field). Columns not in the
    // description are refused as a programming error (std::invalid_argument).
    Record normalised(const Record &values) const;

    // Called inside the write's transaction, after the key is known and
    // before the row is written: may change values, read the database and
    // refuse (throw Refusal). isNew tells an insert from an update.
    using BeforeWrite = std::function<void(Database &db, Record &values, const QVariant &key, bool isNew)>;
    void setBeforeWrite(BeforeWrite hook) { m_beforeWrite = std::move(hook); }
    // Called inside the delete's transaction, after the references were
    // checked and before the row goes; may refuse or delete dependants.
    using BeforeRemove = std::function<void(Database &db, const QVariant &key)>;
    void setBeforeRemove(BeforeRemove hook) { m_beforeRemove = std::move(hook); }

private:
    QString orderBy() const;
    // A new row must name every required field.
    void requireAll(const Record &row) const;
    QString selectList() const;
    Record recordOf(const ResultSet &rs, int row) const;
    [[noreturn]] void refuseConstraint(const DbError &e) const;
    QVariant insertOnce(const Record &values);
    void updateOnce(const QVariant &key, const Record &values);
    bool removeOnce(const QVariant &key);
    // Locks the rows the values point at (TableSpec::refersTo); Refusal
    // when one is gone. key: the row being changed (its unchanged
    // pointers are not checked); invalid for a new row.
    void holdLookups(const Record &row, const QVariant &key);

    Database &m_db;
    TableSpec m_spec;
    BeforeWrite m_beforeWrite;
    BeforeRemove m_beforeRemove;
};

} // namespace vellamar::registries
