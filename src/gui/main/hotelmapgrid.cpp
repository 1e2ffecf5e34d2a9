/*
 * Draws a scrollable grid with one row per room and one column per day, reading the rooms and
 * spans through pointers it does not own, so the caller must keep both vectors alive and call
 * dataChanged after changing them. Columns are numbered from 1, column c standing for m_first plus
 * c-1 days, while rooms are 0-based indexes into the rooms vector. The scroll bars count pixels of
 * the body area only, and cellAt and cellRect use them to convert between viewport points and
 * cells. The selection is one room with an anchor and a current column; mouse, keys and reselect
 * all change it, and paintEvent frames it.
 */
#include "gui/main/hotelmapgrid.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
const QColor Free(200, 255, 200);
const QColor Reserved(255, 200, 200);
const QColor Outline(192, 192, 192);
const QColor Navy(0, 0, 128);
} // namespace

HotelMapGrid::HotelMapGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // With tracking off, mouseMoveEvent only arrives while a button is held, which is all the drag
    // needs.
    viewport()->setMouseTracking(false);
    // An arrow on a scroll bar moves by exactly one row or one column.
    verticalScrollBar()->setSingleStep(RowHeight);
    horizontalScrollBar()->setSingleStep(ColWidth);
}

void HotelMapGrid::setData(const QVector<RoomInfo> *rooms, const QVector<ResSpan> *spans, const QDate &first,
                           int days)
{
    // Only the pointers are kept; each paint reads the vectors again.
    m_rooms = rooms;
    m_spans = spans;
    m_first = first;
    m_days = days;
    updateScrollBars();
    viewport()->update();
}

void HotelMapGrid::dataChanged()
{
    updateScrollBars();
    viewport()->update();
}

QDate HotelMapGrid::selDate() const
{
    // For example, with m_first on 1 March and m_curCol 3, the result is 3 March.
    return m_selRoom < 0 ? QDate() : m_first.addDays(m_curCol - 1);
}

QDate HotelMapGrid::rangeFrom() const
{
    return m_selRoom < 0 ? QDate() : m_first.addDays(std::min(m_anchorCol, m_curCol) - 1);
}

QDate HotelMapGrid::rangeTo() const
{
    return m_selRoom < 0 ? QDate() : m_first.addDays(std::max(m_anchorCol, m_curCol) - 1);
}

void HotelMapGrid::select(int room, int column, bool extend)
{
    // Calls outside the grid, or before setData, leave the selection as it was.
    if (!m_rooms || room < 0 || room >= m_rooms->size() || column < 1 || column > m_days)
        return;
    // A fresh click or a move to another row restarts the range: select(2, 5) followed by
    // select(2, 8, true) keeps anchor 5 and gives days 5 to 8.
    if (!extend || room != m_selRoom)
        m_anchorCol = column;
    m_selRoom = room;
    m_curCol = column;
    ensureVisible(room, column);
    viewport()->update();
}

void HotelMapGrid::clearSelection()
{
    m_selRoom = -1;
    m_anchorCol = m_curCol = -1;
    viewport()->update();
}

void HotelMapGrid::reselect(int roomId, const QDate &from, const QDate &to)
{
    // Starts cleared; the accessors test only m_selRoom, so stale columns left behind when nothing
    // matches are never read.
    m_selRoom = -1;
    if (m_rooms && from.isValid()) {
        for (int i = 0; i < m_rooms->size(); ++i) {
            if (m_rooms->at(i).roomId != roomId)
                continue;
            // With m_first on 1 March and from on 3 March, a is 3; both ends must fall within the
            // shown days, or nothing is selected.
            const qint64 a = m_first.daysTo(from) + 1, b = m_first.daysTo(to) + 1;
            if (a >= 1 && b <= m_days) {
                m_selRoom = i;
                m_anchorCol = int(a);
                m_curCol = int(b);
            }
            // Only the first room with that id is tried.
            break;
        }
    }
    viewport()->update();
}

QPair<int, int> HotelMapGrid::cellAt(const QPoint &p) const
{
    if (!m_rooms || p.x() < HeaderWidth || p.y() < RowHeight)
        return {-1, -1};
    // Example: x = 200 with no scrolling gives (200 - 96) / 50 + 1 = 3, and y = 60 gives (60 - 24)
    // / 24 = room 1; the header checks above keep both numerators non-negative.
    const int col = (p.x() - HeaderWidth + horizontalScrollBar()->value()) / ColWidth + 1;
    const int room = (p.y() - RowHeight + verticalScrollBar()->value()) / RowHeight;
    if (col < 1 || col > m_days || room < 0 || room >= m_rooms->size())
        return {-1, -1};
    return {room, col};
}

QRect HotelMapGrid::cellRect(int room, int column) const
{
    // The inverse of cellAt; the rectangle may lie outside the viewport or under the headers.
    return QRect(HeaderWidth + (column - 1) * ColWidth - horizontalScrollBar()->value(),
                 RowHeight + room * RowHeight - verticalScrollBar()->value(), ColWidth, RowHeight);
}

void HotelMapGrid::ensureVisible(int room, int column)
{
    const QRect r = cellRect(room, column);
    const int h = viewport()->height(), w = viewport()->width();
    // A cell under the header row is scrolled so that its top sits just below the header.
    if (r.top() < RowHeight)
        verticalScrollBar()->setValue(room * RowHeight);
    else if (r.bottom() >= h)
        verticalScrollBar()->setValue((room + 1) * RowHeight - (h - RowHeight));
    if (r.left() < HeaderWidth)
        horizontalScrollBar()->setValue((column - 1) * ColWidth);
    else if (r.right() >= w)
        horizontalScrollBar()->setValue(column * ColWidth - (w - HeaderWidth));
}

const ResSpan *HotelMapGrid::spanAt(int room, int column) const
{
    if (!m_spans || !m_rooms)
        return nullptr;
    // The room index must be valid; this answers null when either vector has not been set.
    return reservations::findSpan(*m_spans, m_rooms->at(room).roomId, m_first.addDays(column - 1));
}

void HotelMapGrid::updateScrollBars()
{
    const int rows = m_rooms ? int(m_rooms->size()) : 0;
    const QSize vp = viewport()->size();
    verticalScrollBar()->setPageStep(std::max(RowHeight, vp.height() - RowHeight));
    // The range is the content minus the body area: 31 days at 50 pixels in a viewport 896 wide
    // (800 of body) gives a maximum of 750.
    verticalScrollBar()->setRange(0, std::max(0, rows * RowHeight - (vp.height() - RowHeight)));
    horizontalScrollBar()->setPageStep(std::max(ColWidth, vp.width() - HeaderWidth));
    horizontalScrollBar()->setRange(0, std::max(0, m_days * ColWidth - (vp.width() - HeaderWidth)));
}

void HotelMapGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void HotelMapGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QColor face = palette().color(QPalette::Button);
    const int rows = m_rooms ? int(m_rooms->size()) : 0;
    const int vh = viewport()->height(), vw = viewport()->width();
    // Only rooms and days touching the viewport are painted; a horizontal scroll of 120 makes
    // firstCol 120 / 50 + 1 = 3.
    const int firstRoom = verticalScrollBar()->value() / RowHeight;
    const int lastRoom = std::min(rows - 1, (verticalScrollBar()->value() + vh) / RowHeight);
    const int firstCol = horizontalScrollBar()->value() / ColWidth + 1;
    const int lastCol = std::min(m_days, (horizontalScrollBar()->value() + vw) / ColWidth + 1);
    const QFontMetrics fm = p.fontMetrics();

    // Body cells, then the guest names over each visible run of one span.
    p.setClipRect(HeaderWidth, RowHeight, vw - HeaderWidth, vh - RowHeight);
    for (int r = firstRoom; r <= lastRoom; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const QRect rc = cellRect(r, c);
            p.fillRect(rc, spanAt(r, c) ? Reserved : Free);
            p.setPen(QPen(Outline, 1));
            p.drawRect(rc.adjusted(0, 0, -1, -1));
        }
        // Walks every column, not only the visible ones, so a name whose run starts off screen is
        // still placed at the run's start and clipped, rather than restarting at the edge.
        for (int c = 1; c <= m_days;) {
            const ResSpan *s = spanAt(r, c);
            if (!s) {
                ++c;
                continue;
            }
            int end = c;
            // A run is consecutive columns returning the same span object; two adjoining
            // reservations stay separate runs.
            while (end < m_days && spanAt(r, end + 1) == s)
                ++end;
            if (end >= firstCol && c <= lastCol && !s->guestName.isEmpty()) {
                const QRect run = cellRect(r, c).united(cellRect(r, end)).adjusted(4, 0, -4, 0);
                p.setPen(Qt::black);
                p.drawText(run, Qt::AlignVCenter | Qt::AlignLeft,
                           fm.elidedText(s->guestName, Qt::ElideRight, run.width()));
            }
            c = end + 1;
        }
    }
    // The selection: a navy frame around the cell (or the range of days).
    if (m_selRoom >= 0) {
        // The frame spans the lower to the higher column, whichever way the range was made.
        const QRect sel = cellRect(m_selRoom, std::min(m_anchorCol, m_curCol))
                              .united(cellRect(m_selRoom, std::max(m_anchorCol, m_curCol)));
        p.setPen(QPen(Navy, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sel.adjusted(1, 1, -1, -1));
    }
    p.setClipping(false);

    // Headers.
    p.setClipRect(HeaderWidth, 0, vw - HeaderWidth, RowHeight);
    for (int c = firstCol; c <= lastCol; ++c) {
        const QRect rc(cellRect(0, c).left(), 0, ColWidth, RowHeight);
        p.fillRect(rc, face);
        p.setPen(Outline);
        p.drawRect(rc.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rc.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   reservations::dayMonth(m_first.addDays(c - 1)));
    }
    p.setClipRect(0, RowHeight, HeaderWidth, vh - RowHeight);
    // With no rooms lastRoom is -1, so this loop never reads m_rooms.
    for (int r = firstRoom; r <= lastRoom; ++r) {
        const QRect rc(0, cellRect(r, 1).top(), HeaderWidth, RowHeight);
        p.fillRect(rc, face);
        p.setPen(Outline);
        p.drawRect(rc.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rc.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_rooms->at(r).code);
    }
    p.setClipping(false);
    // The corner is drawn last, over whatever the header rows and columns left there.
    const QRect corner(0, 0, HeaderWidth, RowHeight);
    p.fillRect(corner, face);
    p.setPen(Outline);
    p.drawRect(corner.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(corner.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, u"Quarto\\Data"_s);
}

void HotelMapGrid::mousePressEvent(QMouseEvent *event)
{
    const auto [room, col] = cellAt(event->position().toPoint());
    // Presses outside the body cells change nothing and do not take focus.
    if (room < 0)
        return;
    setFocus(Qt::MouseFocusReason);
    // Shift extends only within the selected row; shift-clicking another row starts a new
    // selection there.
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && room == m_selRoom;
    select(room, col, extend);
    m_dragging = event->button() == Qt::LeftButton;
    // cellClicked is emitted only for a new selection, not when a range is extended.
    if (!extend)
        emit cellClicked(room, col);
}

void HotelMapGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const auto [room, col] = cellAt(event->position().toPoint());
    // Dragging only moves the current column within the selected row; leaving the row or the grid
    // leaves the range as it was.
    if (room == m_selRoom && col >= 1 && col != m_curCol) {
        m_curCol = col;
        viewport()->update();
    }
}

void HotelMapGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void HotelMapGrid::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int rows = m_rooms ? int(m_rooms->size()) : 0;
    if (rows == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With no selection, the first arrow press selects room 0, day 1 without moving, because the
    // step below is then 0.
    int room = m_selRoom < 0 ? 0 : m_selRoom;
    int col = m_selRoom < 0 ? 1 : m_curCol;
    switch (event->key()) {
    case Qt::Key_Left: col = std::max(1, col - (m_selRoom < 0 ? 0 : 1)); break;
    case Qt::Key_Right: col = std::min(m_days, col + (m_selRoom < 0 ? 0 : 1)); break;
    case Qt::Key_Up: room = std::max(0, room - (m_selRoom < 0 ? 0 : 1)); break;
    case Qt::Key_Down: room = std::min(rows - 1, room + (m_selRoom < 0 ? 0 : 1)); break;
    // Enter asks for a reservation whether or not anything is selected.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit reserveRequested();
        return;
    default:
        // Other keys, such as Page Up and Page Down, go to the scroll area.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    // Up and Down restart the range in the new row, even with Shift held.
    select(room, col, shift && horizontal);
}

bool HotelMapGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto [room, col] = cellAt(help->pos());
        const ResSpan *s = room >= 0 ? spanAt(room, col) : nullptr;
        if (s) {
            QToolTip::showText(help->globalPos(),
                               u"%1\n%2 a %3"_s.arg(s->guestName.isEmpty() ? u"(sem nome informado)"_s : s->guestName,
                                                    reservations::dayMonth(s->dateFrom),
                                                    reservations::dayMonth(s->dateTo)),
                               viewport());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Returns true in both branches, so the base class never shows a tooltip of its own for
        // the viewport.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace vellamar::gui
