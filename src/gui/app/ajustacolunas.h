// AjustaColunas: fits a grid's columns to its width. Each column starts at
// the width of its title plus one "A"; the spare width is shared by weight
// (a text field's size in characters, 0 for numbers and dates, 1 for a
// column without a field).
#pragma once

#include <QList>

class QTableView;

namespace vellamar::gui {

// weights: one per column, as above. Missing entries count as 1.
void AjustaColunas(QTableView *grid, const QList<int> &weights);

// The same rule on plain numbers (title widths, weights, client width).
QList<int> fitColumnWidths(const QList<int> &titleWidths, const QList<int> &weights, int clientWidth,
                           int gridWidth, int sixAsWidth, bool columnLines, bool rowIndicator);

} // namespace vellamar::gui
