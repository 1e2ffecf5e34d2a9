/*
 * Sizes a table's columns to fill its visible width. AjustaColunas measures each header, and
 * fitColumnWidths spreads the spare width over the columns by weight.
 */
#include "gui/app/ajustacolunas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

QList<int> fitColumnWidths(const QList<int> &titleWidths, const QList<int> &weights, int clientWidth,
                           int gridWidth, int sixAsWidth, bool columnLines, bool rowIndicator)
{
    QList<int> widths = titleWidths;
    const int n = int(widths.size());
    if (n == 0)
        return widths;
    int total = 0;
    int totalWeight = 0;
    for (int i = 0; i < n; ++i) {
        total += widths.at(i);
        totalWeight += i < weights.size() ? weights.at(i) : 1;
    }
    // One pixel per column is reserved for the grid lines, and 11 for the row indicator. A missing
    // weight counts as 1. spare can be negative, and then the weighted columns narrow. Example:
    // titles 50 and 30, weights 2 and 1, width 200, with lines: spare is 118, giving widths 128
    // and 69, with one pixel lost to integer division.
    if (columnLines)
        total += n;
    if (rowIndicator)
        total += 11;
    const int spare = clientWidth - total;
    if (totalWeight != 0) {
        for (int i = 0; i < n; ++i) {
            const int w = i < weights.size() ? weights.at(i) : 1;
            widths[i] += spare * w / totalWeight;
        }
    } else {
        // When all weights are zero, each column gets an equal share of the grid width less six
        // letters.
        for (int i = 0; i < n; ++i)
            widths[i] = (gridWidth - sixAsWidth) / n;
    }
    return widths;
}

void AjustaColunas(QTableView *grid, const QList<int> &weights)
{
    if (!grid || !grid->model())
        return;
    const QFontMetrics fm(grid->font());
    const int n = grid->model()->columnCount();
    QList<int> titles;
    for (int c = 0; c < n; ++c) {
        int w = fm.horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString() + u"A"_s);
        // A column that takes no share of the spare width (numbers) is at
        // least as wide as what it shows, so "150,00" is never cut.
        if (c < weights.size() && weights.at(c) == 0)
            w = qMax(w, static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c));
        titles << w;
    }
    const QList<int> widths =
        fitColumnWidths(titles, weights, grid->viewport()->width(), grid->width(),
                        fm.horizontalAdvance(u"AAAAAA"_s), grid->showGrid(), grid->verticalHeader()->isVisible());
    // Each column is kept at least 8 pixels wide, so a large negative spare never hides a column.
    for (int c = 0; c < n; ++c)
        grid->setColumnWidth(c, qMax(8, widths.at(c)));
}

} // namespace vellamar::gui
