// The rows of a registry as a read-only table (the grid's columns of the
// description) and a cursor over them that keeps its place by key.
#pragma once

#include "core/app/resultset.h"
#include "core/registries/tablespec.h"

#include <QAbstractTableModel>

namespace vellamar::registries {

class RecordStore;

class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordTableModel(TableSpec tableSpec, QObject *parent = nullptr);

    // Replaces every row (a reset). rows must hold the key and the grid's columns.
    void setRows(ResultSet rows);
    const ResultSet &rows() const { return m_rows; }

    QVariant keyAt(int row) const;
    // The row holding key; -1 when none does.
    int rowOfKey(const QVariant &key) const;
    // Every column read for that row (a copy).
    Record recordAt(int row) const;

    // One weight per grid column, for fitting the columns to the width.
    QList<int> weights() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // How a field's value reads on screen (pt_BR numbers, money "0,00").
    static QString display(const Field &field, const QVariant &value);

private:
    TableSpec m_spec;
    QList<Field> m_grid;
    QList<int> m_gridColumn; // grid column -> ResultSet column
    int m_keyColumn = -1;
    ResultSet m_rows;
};

// The current row of a registry: first/previous/next/last, by key across
// reloads. Moves only change the position; saving before a move is the
// window's business.
class RecordCursor : public QObject
{
    Q_OBJECT
public:
    RecordCursor(RecordStore &store, RecordTableModel &model, QObject *parent = nullptr);

    // Reads the rows again and stays on the current key; when that row is
    // gone, on the row now at the same place (or the last one).
    void reload();
    // Reads the rows again and moves to key (the current row when absent).
    void reloadAt(const QVariant &key);

    bool isEmpty() const { return m_model.rowCount() == 0; }
    int row() const { return m_row; }
    int count() const { return m_model.rowCount(); }
    QVariant key() const;
    // The current row's values; empty when there is no row.
    Record current() const;

    bool first() { return moveTo(0); }
    bool previous() { return moveTo(m_row - 1); }
    bool next() { return moveTo(m_row + 1); }
    bool last() { return moveTo(count() - 1); }
    // False (and no move) when there is no such row.
    bool moveTo(int row);
    bool moveToKey(const QVariant &key);

    bool atFirst() const { return m_row <= 0; }
    bool atLast() const { return m_row >= count() - 1; }

signals:
    // The current row changed (another row, or the same key after a reload).
    void moved(int row);

private:
    RecordStore &m_store;
    RecordTableModel &m_model;
    int m_row = -1;
};

} // namespace vellamar::registries
