/*
 * RecordTableModel holds a ResultSet and shows only the spec's grid fields, mapping each grid
 * column to its result column once in each setRows call. RecordCursor keeps a row index over that
 * model and reloads it from a RecordStore, restoring its position by key. The model's rows change
 * only through setRows, which resets attached views, and the cursor emits moved whenever its row
 * may have changed.
 */
#include "core/registries/recordmodel.h"

#include "core/app/text.h"
#include "core/registries/recordstore.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

RecordTableModel::RecordTableModel(TableSpec tableSpec, QObject *parent)
    : QAbstractTableModel(parent), m_spec(std::move(tableSpec)), m_grid(m_spec.gridFields())
{
}

void RecordTableModel::setRows(ResultSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Column indices are looked up once per reset; keyAt and data treat a negative index as a
    // column absent from the rows.
    m_keyColumn = m_rows.column(m_spec.key);
    m_gridColumn.clear();
    for (const Field &f : m_grid)
        m_gridColumn << m_rows.column(f.column);
    endResetModel();
}

QVariant RecordTableModel::keyAt(int row) const
{
    if (row < 0 || row >= m_rows.rowCount() || m_keyColumn < 0)
        return {};
    return m_rows.value(row, m_keyColumn);
}

int RecordTableModel::rowOfKey(const QVariant &key) const
{
    if (!key.isValid() || key.isNull() || m_keyColumn < 0)
        return -1;
    // Keys are compared through variantText, so keys held in QVariants of different types match
    // when their text agrees.
    const QString wanted = variantText(key);
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        if (variantText(m_rows.value(r, m_keyColumn)) == wanted)
            return r;
    }
    return -1;
}

Record RecordTableModel::recordAt(int row) const
{
    Record r;
    if (row < 0 || row >= m_rows.rowCount())
        return r;
    for (int c = 0; c < m_rows.columnCount(); ++c)
        r.insert(m_rows.columns().at(c).toUpper(), m_rows.value(row, c));
    return r;
}

QList<int> RecordTableModel::weights() const
{
    QList<int> w;
    for (const Field &f : m_grid)
        w << f.gridWeight();
    return w;
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_grid.size());
}

QString RecordTableModel::display(const Field &field, const QVariant &value)
{
    // Null and invalid values show as empty, never as zero.
    if (value.isNull() || !value.isValid())
        return {};
    switch (field.kind) {
    case FieldKind::Money:
        return money(variantDouble(value));
    case FieldKind::Real:
        return ptBR().toString(variantDouble(value), 'f', 2);
    case FieldKind::Integer:
        return QString::number(variantInt(value));
    case FieldKind::Text:
    case FieldKind::Memo:
        break;
    }
    return variantText(value);
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.rowCount() || index.column() >= m_grid.size())
        return {};
    const Field &f = m_grid.at(index.column());
    const int source = m_gridColumn.value(index.column(), -1);
    if (role == Qt::DisplayRole)
        return source < 0 ? QString() : display(f, m_rows.value(index.row(), source));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(f.isNumber() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_grid.size() ? m_grid.at(section).gridTitle : QString();
    // Vertical headers number the rows from 1.
    return section + 1;
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

RecordCursor::RecordCursor(RecordStore &store, RecordTableModel &model, QObject *parent)
    : QObject(parent), m_store(store), m_model(model)
{
}

void RecordCursor::reload()
{
    reloadAt(key());
}

void RecordCursor::reloadAt(const QVariant &wanted)
{
    // Fallback example: on row 4 when that key is gone and 3 rows remain, before=4 is clamped to
    // count()-1=2; with no rows left the cursor becomes -1.
    const int before = m_row;
    m_model.setRows(m_store.all());
    int row = m_model.rowOfKey(wanted);
    if (row < 0)
        row = qMin(qMax(before, 0), count() - 1);
    m_row = count() == 0 ? -1 : row;
    // Emitted even when the row number is unchanged, since the rows under it were read again.
    emit moved(m_row);
}

QVariant RecordCursor::key() const
{
    return m_model.keyAt(m_row);
}

Record RecordCursor::current() const
{
    return m_model.recordAt(m_row);
}

bool RecordCursor::moveTo(int row)
{
    // The bounds check is what makes previous() on row 0 and next() on the last row return false
    // without moving.
    if (row < 0 || row >= count())
        return false;
    // Moving to the current row emits nothing.
    if (row != m_row) {
        m_row = row;
        emit moved(m_row);
    }
    return true;
}

bool RecordCursor::moveToKey(const QVariant &key)
{
    return moveTo(m_model.rowOfKey(key));
}

} // namespace vellamar::registries
