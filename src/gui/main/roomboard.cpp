/*
 * Shows the rooms as tiles on a scroll area's content widget, with category heading labels, at the
 * positions a BoardLayout gives. build() keeps one placement per tile in parallel vectors
 * (placement, widget, row, texts) indexed in layout order; tile widgets are created through
 * tileAt(), all at once for small boards and near the visible area for large ones. setRooms()
 * stores rows by four-digit code and refreshTimes() works out every tile's texts and the house
 * glance; a single-shot timer repeats this just after each clock minute. Keys either move a
 * current index with the arrows or build a typed code shown in an overlay; Enter or Space turn
 * these into tileClicked. build() adds headings and code entries without removing earlier ones, so
 * a rebuild goes through clear() first.
 */
#include "gui/main/roomboard.h"

#include "core/app/clock.h"

#include "gui/main/artwork.h"

#include <QAccessible>
#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// Made once, on the first call, from the application font of that moment. timeRect() and
// paintEvent() both use it, so the rectangle's height matches the drawn text.
QFont timeFont()
{
    static const QFont f = [] {
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPointSize(9);
        return font;
    }();
    return f;
}

int lineHeight(const QFont &f)
{
    return QFontMetrics(f).height();
}

} // namespace

// Position, size, tag and codes all come from the placement; each child's object name is a Names
// prefix followed by code4, which pictureNamed() relies on.
RoomTile::RoomTile(const TilePlacement &t, QWidget *parent)
    : QFrame(parent), m_tag(t.tag), m_code(t.codigo), m_code4(t.code4)
{
    setObjectName(Names::tilePrefix + t.code4);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setGeometry(t.x, t.y, board::TileWidth, board::TileHeight);
    setProperty("tag", t.tag);
    // Placed by hand rather than by a layout, and in the board's font (bold,
    // 12 points) rather than each with its own: a board holds up to a
    // thousand tiles and is built in one go.
    m_picture = new QLabel(this);
    m_picture->setObjectName(Names::picturePrefix + t.code4);
    m_picture->setGeometry(0, 0, board::TileWidth, board::PictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    // Static: measured once, from the first tile's parent font, and reused for every later tile
    // even if that font changes. On the board the parent is the content widget, whose font is the
    // heading font.
    static const int codeHeight = lineHeight(parent ? parent->font() : font());
    m_label = new QLabel(t.codigo, this);
    m_label->setObjectName(Names::codePrefix + t.code4);
    m_label->setAlignment(Qt::AlignCenter);
    // The label spans the full width along the bottom edge: y = TileHeight - codeHeight.
    m_label->setGeometry(0, board::TileHeight - codeHeight, board::TileWidth, codeHeight);
    // The picture is set before the reserved flag so updateReservedMark() sees the real picture
    // index; m_pictureIndex starts at -1, so the first call always loads a pixmap.
    setPicture(t.picture);
    if (t.reserved)
        setReserved(true);
}

// Only records the flag; whether the mark shows also depends on the picture.
void RoomTile::setReserved(bool reserved)
{
    m_isReserved = reserved;
    updateReservedMark();
}

void RoomTile::updateReservedMark()
{
    // A reserved tile whose picture leaves PicLivre hides the mark but keeps m_isReserved, so the
    // mark returns when the picture goes back to free.
    const bool show = m_isReserved && m_pictureIndex == PicLivre;
    // Made the first time it is needed, and coloured through the palette:
    // a style sheet per tile would cost more than the rest of the tile.
    if (show && !m_reserved) {
        static const QFont small = [] {
            QFont f = QApplication::font();
            f.setBold(true);
            f.setPointSize(7);
            return f;
        }();
        // Created at most once per tile; afterwards it is only shown or hidden.
        m_reserved = new QLabel(u"RESERVADO"_s, this);
        m_reserved->setObjectName(Names::reservedPrefix + m_code4);
        m_reserved->setFont(small);
        m_reserved->setAutoFillBackground(true);
        QPalette pal = m_reserved->palette();
        pal.setColor(QPalette::Window, QColor(255, 200, 200));
        pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
        m_reserved->setPalette(pal);
        m_reserved->setMargin(1);
        m_reserved->setIndent(2);
        m_reserved->adjustSize();
        // Placed 2 pixels in from the top right once adjustSize() has sized it to its text: a
        // 60-pixel mark sits at x = TileWidth - 62.
        m_reserved->move(board::TileWidth - m_reserved->width() - 2, 2);
    }
    if (m_reserved) {
        m_reserved->setVisible(show);
        // Raised so the mark stays above the picture label, which was created earlier.
        m_reserved->raise();
    }
}

void RoomTile::setPicture(int picture)
{
    // Unchanged states return here, so setRooms() with the same rows reloads no pixmap.
    if (picture == m_pictureIndex)
        return;
    m_pictureIndex = picture;
    m_picture->setPixmap(statePixmap(picture));
    m_picture->setProperty("picture", picture);
    m_picture->update();
    updateReservedMark();
}

QRect RoomTile::timeRect()
{
    // The line height is measured once; the rectangle is 48 wide, 2 pixels in from the right edge,
    // one time-font line tall at the bottom.
    static const int h = lineHeight(timeFont());
    // Bottom right, beside the centred code.
    return QRect(board::TileWidth - 50, board::TileHeight - h, 48, h);
}

void RoomTile::setTexts(const TileTexts &texts)
{
    // Each text is compared before it is set, so the minute refresh repaints only the time
    // rectangle and touches tooltip and accessible texts only when they differ.
    if (m_timeText != texts.time) {
        m_timeText = texts.time;
        update(timeRect());
    }
    if (m_toolTip != texts.toolTip) {
        m_toolTip = texts.toolTip;
        setToolTip(texts.toolTip);
    }
    if (accessibleName() != texts.accessibleName)
        setAccessibleName(texts.accessibleName);
    if (accessibleDescription() != texts.accessibleDescription)
        setAccessibleDescription(texts.accessibleDescription);
}

void RoomTile::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_timeText.isEmpty())
        return;
    QPainter p(this);
    p.setFont(timeFont());
    // Dark yellow-brown for a room waiting for cleaning, dark red for any other state.
    p.setPen(m_pictureIndex == PicLimpeza ? QColor(0x6d, 0x4c, 0x00) : QColor(0xa0, 0x10, 0x10));
    p.drawText(timeRect(), Qt::AlignRight | Qt::AlignVCenter, m_timeText);
}

void RoomTile::mousePressEvent(QMouseEvent *event)
{
    // The code label does not answer a click; the panel and picture do.
    m_pressed = event->button() == Qt::LeftButton && childAt(event->position().toPoint()) != m_label;
    event->accept();
}

void RoomTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the armed press, a left release and the pointer still inside the tile:
    // dragging off before release cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked(this);
}

// The content widget is not resized by the scroll area: clear(), build(), relayout() and the
// viewport filter set its size. The horizontal bar is off because the layout fits rows to the
// width.
RoomBoard::RoomBoard(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(Names::board);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Quartos"_s);
    m_content = new QWidget;
    m_content->setObjectName(Names::content);
    // Tile codes and headings share one font, set once here.
    m_content->setFont(headingFont());
    setWidget(m_content);
    // Lets eventFilter() see the viewport's own resizes, including those caused by the vertical
    // bar appearing.
    viewport()->installEventFilter(this);

    // A child of the content, so it scrolls with the tiles; transparent to the mouse so clicks
    // reach the tile beneath it. clear() spares it.
    m_focusFrame = new QFrame(m_content);
    m_focusFrame->setObjectName(Names::focusFrame);
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->setStyleSheet(u"QFrame#%1 { border: 3px solid rgb(0, 120, 215); border-radius: 6px; "
                                "background: transparent; }"_s.arg(Names::focusFrame));
    m_focusFrame->hide();

    // A child of the scroll area rather than of the content, so it stays at the viewport's top
    // right while the tiles scroll.
    m_typedLabel = new QLabel(this);
    m_typedLabel->setObjectName(Names::typedCode);
    m_typedLabel->setStyleSheet(u"QLabel { background: rgb(0, 0, 0); color: rgb(255, 214, 0); "
                                "font-weight: bold; font-size: 16px; padding: 4px 10px; }"_s);
    m_typedLabel->hide();

    m_minute = new QTimer(this);
    m_minute->setObjectName(Names::minuteTimer);
    m_minute->setSingleShot(true);
    // A coarse timer may fire up to 5% late (three seconds on a minute):
    // the tiles' times turn with the clock's minute, not after it.
    m_minute->setTimerType(Qt::PreciseTimer);
    // Re-armed from the clock after each timeout instead of running periodically, so lateness does
    // not add up from one minute to the next.
    connect(m_minute, &QTimer::timeout, this, [this] {
        refreshTimes();
        scheduleMinute();
    });
    m_typedTimeout = new QTimer(this);
    m_typedTimeout->setSingleShot(true);
    m_typedTimeout->setInterval(4000);
    // The typed code is dropped 4 seconds after its last change; showTarget() restarts this timer
    // on every key.
    connect(m_typedTimeout, &QTimer::timeout, this, [this] { setTyped(QString()); });
}

int RoomBoard::clientWidth() const
{
    return viewport()->width();
}

QFont RoomBoard::headingFont() const
{
    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
    return f;
}

int RoomBoard::headingHeight() const
{
    return QFontMetrics(headingFont()).height();
}

// Example: at width 800 the layout is 1200 high and the viewport 600, with no bar yet, so it is
// laid out again at 800 minus the scroll bar extent. When the bar is already visible the viewport
// width already excludes it.
BoardLayout RoomBoard::layoutFor(const QVector<BoardRoom> &rooms) const
{
    const int hh = headingHeight();
    const int w = clientWidth();
    BoardLayout l = layoutBoard(rooms, w, hh);
    // Taller than the board: the vertical scroll bar will take its width,
    // so the rows are laid out for what is left beside it.
    if (!verticalScrollBar()->isVisible() && l.height > viewport()->height()) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        l = layoutBoard(rooms, w - bar, hh);
    }
    return l;
}

void RoomBoard::clear()
{
    // The child list is taken first; deletion then runs last-created first and skips the focus
    // frame.
    const QList<QWidget *> children = m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    m_places.clear();
    m_tiles.clear();
    m_rows.clear();
    m_hasRow.clear();
    m_texts.clear();
    m_byCode.clear();
    // Indices from the old layout mean nothing now, so there is no current tile.
    m_current = -1;
    m_focusFrame->hide();
    // Hidden while its children go and come back: nothing is laid out or
    // painted once per tile.
    m_content->hide();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (*it != m_focusFrame)
            delete *it;
    // The content keeps the viewport's width and has no height until the next build().
    m_content->resize(clientWidth(), 0);
}

void RoomBoard::build(const BoardLayout &layout)
{
    const int hh = headingHeight();
    const QFontMetrics hf(headingFont());
    m_content->hide();
    for (const HeadingPlacement &h : layout.headings) {
        auto *label = new QLabel(h.text, m_content);
        label->setObjectName(Names::heading);
        // Each heading is as wide as its text in the heading font plus 4 pixels, and one heading
        // line high.
        label->setGeometry(h.x, h.y, hf.horizontalAdvance(h.text) + 4, hh);
        label->show();
    }
    const qsizetype n = layout.tiles.size();
    m_places = layout.tiles;
    // m_tiles and m_hasRow are reset entry by entry; m_rows may keep old rows, but m_hasRow false
    // makes them ignored until setRooms() fills them.
    m_tiles.fill(nullptr, n);
    m_rows.resize(n);
    m_hasRow.fill(false, n);
    m_texts.resize(n);
    // The first tile of a four-digit code wins; a later duplicate is reachable only by index, and
    // indexOf() falls back to a linear search for it.
    for (qsizetype i = 0; i < n; ++i)
        if (!m_byCode.contains(m_places[i].code4))
            m_byCode.insert(m_places[i].code4, int(i));
    // At least 1 pixel high, even for an empty layout.
    m_content->resize(clientWidth(), qMax(layout.height, 1));
    createVisibleTiles();
    m_content->show();
}

// Any out-of-range index, -1 included, gives null, so callers pass lookup results straight in. A
// tile created late takes the row and texts already stored for it, matching the tiles made
// earlier.
RoomTile *RoomBoard::tileAt(int index)
{
    if (index < 0 || index >= m_tiles.size())
        return nullptr;
    if (RoomTile *t = m_tiles[index])
        return t;
    auto *tile = new RoomTile(m_places[index], m_content);
    connect(tile, &RoomTile::clicked, this, [this](RoomTile *t) { clickIndex(indexOf(t)); });
    if (m_hasRow[index]) {
        const BoardRoom &row = m_rows[index];
        tile->setPicture(statePicture(row.bloqueado));
        tile->setReserved(row.reservedToday);
        tile->setRoom(row);
        tile->setTexts(m_texts[index]);
    }
    m_tiles[index] = tile;
    tile->show();
    return tile;
}

// The code hash is tried first; when it points at another tile (a duplicate code) the vector is
// searched.
int RoomBoard::indexOf(const RoomTile *tile) const
{
    if (!tile)
        return -1;
    const int i = m_byCode.value(tile->code4(), -1);
    if (i >= 0 && m_tiles.value(i) == tile)
        return i;
    return int(m_tiles.indexOf(const_cast<RoomTile *>(tile)));
}

// Boards of up to AllAtOnce tiles create every widget here. Example for larger boards: scrolled to
// top = 1000 with a 600-pixel viewport, tiles reaching into 700..1900 are created. Widgets are
// never destroyed before clear(), so the count only grows.
void RoomBoard::createVisibleTiles()
{
    if (m_places.size() <= AllAtOnce) {
        for (int i = 0; i < m_places.size(); ++i)
            tileAt(i);
        return;
    }
    // The visible part of the board and half a screen above and below it.
    const int top = -m_content->y();
    // At least one tile high, so a tiny viewport still covers a row.
    const int h = qMax(viewport()->height(), board::TileHeight);
    const int from = top - h / 2, to = top + h + h / 2;
    for (int i = 0; i < m_places.size(); ++i) {
        const int y = m_places[i].y;
        if (!m_tiles[i] && y + board::TileHeight >= from && y <= to)
            tileAt(i);
    }
}

int RoomBoard::createdTileCount() const
{
    return int(std::count_if(m_tiles.cbegin(), m_tiles.cend(), [](RoomTile *t) { return t != nullptr; }));
}

void RoomBoard::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    // Each scroll creates the tiles the new window reaches.
    createVisibleTiles();
}

void RoomBoard::relayout(const BoardLayout &layout)
{
    // When the tile or heading counts differ nothing moves; the board must be built again instead.
    // Headings are matched to the layout by their position in headings().
    const QList<QLabel *> h = headings();
    if (m_places.size() != layout.tiles.size() || h.size() != layout.headings.size())
        return;
    for (int i = 0; i < m_places.size(); ++i) {
        m_places[i].x = layout.tiles[i].x;
        m_places[i].y = layout.tiles[i].y;
        if (m_tiles[i])
            m_tiles[i]->move(m_places[i].x, m_places[i].y);
    }
    for (int i = 0; i < h.size(); ++i)
        h[i]->move(layout.headings[i].x, layout.headings[i].y);
    m_content->resize(clientWidth(), qMax(layout.height, 1));
    createVisibleTiles();
    // The focus frame follows the current tile to its new place.
    showFocusFrame();
}

void RoomBoard::setRooms(const QVector<BoardRoom> &rooms, const stays::BillingRules &billing)
{
    m_billing = billing;
    for (const BoardRoom &room : rooms) {
        // Rows whose formatted code has no tile are skipped; only the first tile with a code gets
        // its row. Tiles without widgets take the row later in tileAt().
        const int i = m_byCode.value(FormataCodigo(room.codigo), -1);
        if (i < 0)
            continue;
        m_rows[i] = room;
        m_hasRow[i] = true;
        if (RoomTile *tile = m_tiles[i]) {
            tile->setPicture(statePicture(room.bloqueado));
            tile->setReserved(room.reservedToday);
            tile->setRoom(room);
        }
    }
    refreshTimes();
    // Started only when idle, so a new read does not push the next minute tick back.
    if (!m_minute->isActive())
        scheduleMinute();
}

void RoomBoard::refreshTimes()
{
    // Every tile's texts are worked out; the widgets that exist show them,
    // the others take them when they are created.
    const QDateTime reading = clock::now();
    // The wall clock's reading once: taking a local moment apart costs a
    // time-zone look-up, a thousand times over otherwise.
    const QDateTime now(reading.date(), reading.time(), Qt::UTC);
    // A fresh glance over the tiles that have rows; it replaces m_glance only after finish().
    HouseGlance glance;
    for (int i = 0; i < m_places.size(); ++i) {
        if (!m_hasRow[i])
            continue;
        m_texts[i] = tileTexts(m_rows[i], m_billing, now);
        glance.add(m_rows[i], m_texts[i]);
        if (RoomTile *tile = m_tiles[i])
            tile->setTexts(m_texts[i]);
    }
    glance.finish();
    m_glance = glance;
    // Emitted on every refresh, whether or not any figure changed.
    emit glanceChanged();
}

void RoomBoard::scheduleMinute()
{
    // Just after the wall clock's next minute.
    const QTime t = clock::now().time();
    // Example: at 10:15:42.300 the wait is 60000 - 42300 + 20 = 17720 ms, firing at 10:16:00.020;
    // the 20 ms puts the tick after the minute turns.
    m_minute->start(60000 - (t.second() * 1000 + t.msec()) + 20);
}

void RoomBoard::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A hidden overlay is placed by showTarget() when it next appears.
    if (m_typedLabel->isVisible())
        m_typedLabel->move(viewport()->geometry().right() - m_typedLabel->width() - 8, viewport()->y() + 8);
}

bool RoomBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport narrows when the vertical scroll bar appears, not only
    // when the board is resized: the rows follow the width really left.
    if (watched == viewport() && event->type() == QEvent::Resize) {
        // The content's width follows the viewport and its height is kept. A change in columns
        // asks for a new layout through widthChanged(); otherwise a taller viewport only creates
        // the tiles it now reaches.
        const auto *re = static_cast<QResizeEvent *>(event);
        m_content->resize(re->size().width(), m_content->height());
        if (columnsPerRow(re->size().width()) != columnsPerRow(re->oldSize().width()))
            emit widthChanged();
        else if (re->size().height() > re->oldSize().height())
            createVisibleTiles();
    }
    return QScrollArea::eventFilter(watched, event);
}

QList<RoomTile *> RoomBoard::tiles()
{
    QList<RoomTile *> out;
    out.reserve(m_places.size());
    // Creates every missing widget, so it undoes the lazy creation for this board.
    for (int i = 0; i < m_places.size(); ++i)
        out << tileAt(i);
    return out;
}

QList<QLabel *> RoomBoard::headings() const
{
    QList<QLabel *> out;
    for (QLabel *l : m_content->findChildren<QLabel *>(Names::heading, Qt::FindDirectChildrenOnly))
        out << l;
    return out;
}

QLabel *RoomBoard::pictureNamed(const QString &name)
{
    // The rest of the name is taken as a four-digit code and tileAt() creates the tile if needed;
    // any other name, or a code with no tile, is searched among existing children only.
    if (name.startsWith(RoomTile::Names::picturePrefix)) {
        if (RoomTile *t = tileAt(m_byCode.value(name.mid(RoomTile::Names::picturePrefix.size()), -1)))
            return t->picture();
    }
    return m_content->findChild<QLabel *>(name);
}

int RoomBoard::indexForCode(const QString &typed) const
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return -1;
    // An exact stored code, ignoring case and surrounding spaces, wins; otherwise the typed text
    // is formatted and looked up, unless codeTag() gives 0 for it.
    for (int i = 0; i < m_places.size(); ++i)
        if (m_places[i].codigo.trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return i;
    if (codeTag(code) == 0)
        return -1;
    return m_byCode.value(FormataCodigo(code), -1);
}

RoomTile *RoomBoard::tileForCode(const QString &typed)
{
    return tileAt(indexForCode(typed));
}

RoomTile *RoomBoard::currentTile()
{
    return tileAt(m_current);
}

void RoomBoard::setCurrentTile(RoomTile *tile)
{
    setCurrentIndex(indexOf(tile));
}

void RoomBoard::setCurrentIndex(int index)
{
    // Out-of-range indices clear the current tile; the same index only redraws the focus frame.
    if (index < 0 || index >= m_places.size())
        index = -1;
    if (m_current == index) {
        showFocusFrame();
        return;
    }
    // The old tile may have no widget, and none is created just to clear its "atual" property.
    if (RoomTile *old = m_current >= 0 ? m_tiles[m_current] : nullptr)
        old->setProperty("atual", false);
    m_current = index;
    if (RoomTile *tile = tileAt(index)) {
        tile->setProperty("atual", true);
        // Scrolls the new tile into view with a Gap margin; screen readers get a focus event only
        // while the board has focus.
        ensureWidgetVisible(tile, board::Gap, board::Gap);
        if (QAccessible::isActive() && hasFocus()) {
            QAccessibleEvent ev(tile, QAccessible::Focus);
            QAccessible::updateAccessibility(&ev);
        }
    }
    showFocusFrame();
}

void RoomBoard::showFocusFrame()
{
    // Drawn from the placement rather than the widget, 4 pixels out on each side: a tile at (10,
    // 20) gets a frame at (6, 16), TileWidth + 8 by TileHeight + 8. Without keyboard focus it is
    // hidden.
    if (m_current >= 0 && hasFocus()) {
        const TilePlacement &p = m_places[m_current];
        m_focusFrame->setGeometry(QRect(p.x, p.y, board::TileWidth, board::TileHeight).adjusted(-4, -4, 4, 4));
        m_focusFrame->show();
        m_focusFrame->raise();
    } else {
        m_focusFrame->hide();
    }
}

void RoomBoard::moveCurrent(int key)
{
    const int n = int(m_places.size());
    if (n == 0)
        return;
    if (m_current < 0) {
        // With no current tile, End picks the last tile and any other key the first.
        setCurrentIndex(key == Qt::Key_End ? n - 1 : 0);
        return;
    }
    const int i = m_current;
    int next = -1;
    switch (key) {
    // Left and Right follow layout order, so they wrap across rows; before the first or past the
    // last nothing changes.
    case Qt::Key_Left: next = i - 1; break;
    case Qt::Key_Right: next = i + 1 < n ? i + 1 : -1; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = n - 1; break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The nearest row above or below, then the tile nearest in x.
        const TilePlacement &at = m_places[i];
        const bool up = key == Qt::Key_Up;
        int rowY = -1;
        // Picks the nearest y strictly above or below. Example: current at y 100, x 300, rows at 0
        // and 200: Up takes the row at 0, then the tile with the smallest |x - 300|, the earliest
        // on a tie.
        for (const TilePlacement &t : std::as_const(m_places)) {
            if ((up && t.y < at.y && (rowY < 0 || t.y > rowY)) || (!up && t.y > at.y && (rowY < 0 || t.y < rowY)))
                rowY = t.y;
        }
        if (rowY < 0)
            break;
        for (int j = 0; j < n; ++j)
            if (m_places[j].y == rowY && (next < 0 || qAbs(m_places[j].x - at.x) < qAbs(m_places[next].x - at.x)))
                next = j;
        break;
    }
    default: break;
    }
    if (next >= 0)
        setCurrentIndex(next);
}

void RoomBoard::setTyped(const QString &typed)
{
    m_typed = typed;
    if (typed.isEmpty()) {
        m_typedLabel->hide();
        m_typedTimeout->stop();
        return;
    }
    const int i = indexForCode(typed);
    // A code that finds no room leaves the current tile where it is; the overlay then says nothing
    // was found.
    if (i >= 0)
        setCurrentIndex(i);
    showTarget(i);
}

void RoomBoard::showTarget(int index)
{
    // What Enter is about to open, said before it acts: the room found and
    // its state, or that no room has the typed code.
    RoomTile *tile = tileAt(index);
    // Without a tile the state passed is PicLivre with the found flag false.
    const QString text = tile ? boardTargetText(m_typed, tile->code4(), tile->pictureIndex(), true)
                              : boardTargetText(m_typed, QString(), PicLivre, false);
    m_typedLabel->setText(text);
    m_typedLabel->adjustSize();
    // 8 pixels in from the viewport's top right.
    m_typedLabel->move(viewport()->geometry().right() - m_typedLabel->width() - 8, viewport()->y() + 8);
    m_typedLabel->show();
    m_typedLabel->raise();
    m_typedTimeout->start();
}

void RoomBoard::clickIndex(int index)
{
    if (index < 0 || index >= m_places.size())
        return;
    // Tag and stored code come from the placement, so a tile without a widget can be clicked by
    // keyboard.
    emit tileClicked(m_places[index].tag, m_places[index].codigo);
}

void RoomBoard::keyPressEvent(QKeyEvent *event)
{
    // Shift and keypad are masked out, so shifted letters and keypad digits or Enter count as
    // plain keys; Ctrl or Alt go to the scroll area.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Navigation drops any typed code first, then shows the overlay for the tile reached.
            setTyped(QString());
            moveCurrent(event->key());
            if (m_current >= 0)
                showTarget(m_current);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_typed.isEmpty()) {
                // Looked up before setTyped() clears the code; a code with no room beeps instead.
                const int i = indexForCode(m_typed);
                setTyped(QString());
                if (i >= 0) {
                    setCurrentIndex(i);
                    clickIndex(i);
                } else {
                    QApplication::beep();
                }
            } else if (m_current >= 0) {
                clickIndex(m_current);
            }
            event->accept();
            return;
        case Qt::Key_Space:
            // With a code typed, Space is neither a click nor a letter or digit, so it reaches the
            // scroll area.
            if (m_typed.isEmpty() && m_current >= 0) {
                clickIndex(m_current);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Backspace:
            if (!m_typed.isEmpty()) {
                // Removing the last character leaves an empty code, which hides the overlay.
                setTyped(m_typed.chopped(1));
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            if (!m_typed.isEmpty()) {
                setTyped(QString());
                event->accept();
                return;
            }
            break;
        default: break;
        }
        const QString text = event->text();
        // Letters and digits are kept in upper case; past 10 characters they are accepted but
        // dropped.
        if (text.size() == 1 && text.at(0).isLetterOrNumber()) {
            if (m_typed.size() < 10)
                setTyped(m_typed + text.toUpper());
            event->accept();
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}

void RoomBoard::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    // The focus frame shows only while the board has focus.
    showFocusFrame();
}

void RoomBoard::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    showFocusFrame();
}

} // namespace vellamar::gui
