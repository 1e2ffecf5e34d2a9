// The reservation map's grid: a header row of days ("dd/mm"), a header
// column of room codes, and one cell per room and day, light green when
// free and light red when reserved, the guest's name written across the
// reserved cells. The selection is one cell or a range of days in one
// room's row (shift-click, drag, shift+arrows). Only the visible cells are
// drawn, so a thousand rooms cost no more than a screenful.
#pragma once

#include "core/main/reservations.h"

#include <QAbstractScrollArea>
#include <QDate>

namespace vellamar::gui {

class HotelMapGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int ColWidth = 50;
    static constexpr int RowHeight = 24;
    static constexpr int HeaderWidth = 96; // "Quarto\\Data" whole in the corner

    explicit HotelMapGrid(QWidget *parent = nullptr);

    // The rooms (rows), the first day and the spans to draw.
    void setData(const QVector<RoomInfo> *rooms, const QVector<ResSpan> *spans, const QDate &first, int days);
    void dataChanged(); // the spans or rooms changed: redraw

    // Selection: room index -1 when nothing is selected.
    int selRoom() const { return m_selRoom; }
    QDate selDate() const; // the anchor/current day, null when none
    QDate rangeFrom() const;
    QDate rangeTo() const;
    void select(int room, int column, bool extend = false);
    void clearSelection();
    // Selects the same room and days again after the rooms were re-read,
    // when the room is still there; otherwise clears.
    void reselect(int roomId, const QDate &from, const QDate &to);

    // Cell under a point of the viewport: (room index, column) or (-1, -1).
    QPair<int, int> cellAt(const QPoint &viewportPos) const;
    // Where a body cell is in the viewport.
    QRect cellRect(int room, int column) const;
    // Makes the cell visible (scrolling).
    void ensureVisible(int room, int column);

signals:
    void cellClicked(int room, int column);
    void reserveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateScrollBars();
    const ResSpan *spanAt(int room, int column) const;

    const QVector<RoomInfo> *m_rooms = nullptr;
    const QVector<ResSpan> *m_spans = nullptr;
    QDate m_first;
    int m_days = reservations::Days;
    int m_selRoom = -1;
    int m_anchorCol = -1; // where the range started
    int m_curCol = -1;    // where it ends (the current cell)
    bool m_dragging = false;
};

} // namespace vellamar::gui
