#include "gui/main/roomboard.h"

#include "gui/main/artwork.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

QFont codeFont()
{
    static const QFont f = [] {
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPointSize(12);
        return font;
    }();
    return f;
}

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

RoomTile::RoomTile(const TilePlacement &t, QWidget *parent)
    : QFrame(parent), m_tag(t.tag), m_code(t.codigo), m_code4(t.code4)
{
    setObjectName(u"Quarto"_s + t.code4);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setGeometry(t.x, t.y, board::TileWidth, board::TileHeight);
    setProperty("tag", t.tag);
    // Placed by hand rather than by a layout: a board holds up to a
    // thousand tiles and is built in one go.
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"IMG"_s + t.code4);
    m_picture->setGeometry(0, 0, board::TileWidth, board::PictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    static const int codeHeight = lineHeight(codeFont());
    m_label = new QLabel(t.codigo, this);
    m_label->setObjectName(u"Codigo"_s + t.code4);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(codeFont());
    m_label->setGeometry(0, board::TileHeight - codeHeight, board::TileWidth, codeHeight);
    setAccessibleName(u"Quarto "_s + t.code4);
    setPicture(t.picture);
    setReserved(t.reserved);
}

void RoomTile::setReserved(bool reserved)
{
    m_isReserved = reserved;
    updateReservedMark();
}

void RoomTile::updateReservedMark()
{
    const bool show = m_isReserved && m_pictureIndex == PicLivre;
    if (show && !m_reserved) {
        m_reserved = new QLabel(u"RESERVADO"_s, this);
        m_reserved->setObjectName(u"Reservado"_s + m_code4);
        m_reserved->setStyleSheet(u"QLabel { background: rgb(255, 200, 200); color: rgb(128, 0, 0); "
                                  "font-size: 7pt; font-weight: bold; padding: 0 2px; }"_s);
        m_reserved->adjustSize();
        m_reserved->move(board::TileWidth - m_reserved->width() - 2, 2);
    }
    if (m_reserved) {
        m_reserved->setVisible(show);
        m_reserved->raise();
    }
}

void RoomTile::setPicture(int picture)
{
    if (picture == m_pictureIndex)
        return;
    m_pictureIndex = picture;
    m_picture->setPixmap(statePixmap(picture));
    m_picture->setProperty("picture", picture);
    m_picture->update();
    updateReservedMark();
}

void RoomTile::setTexts(const TileTexts &texts)
{
    if (!texts.time.isEmpty() && !m_time) {
        static const int h = lineHeight(timeFont());
        m_time = new QLabel(this);
        m_time->setObjectName(u"Tempo"_s + m_code4);
        m_time->setFont(timeFont());
        m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Bottom right, beside the centred code.
        m_time->setGeometry(board::TileWidth - 50, board::TileHeight - h, 48, h);
        m_time->show();
    }
    if (m_time && m_time->text() != texts.time) {
        m_time->setText(texts.time);
        QPalette pal = m_time->palette();
        pal.setColor(QPalette::WindowText, m_pictureIndex == PicLimpeza ? QColor(0x6d, 0x4c, 0x00)
                                                                        : QColor(0xa0, 0x10, 0x10));
        m_time->setPalette(pal);
        m_time->setAccessibleName(texts.time.isEmpty() ? QString() : u"Tempo do quarto "_s + m_code4);
        m_time->setAccessibleDescription(texts.accessibleDescription);
        m_time->setVisible(!texts.time.isEmpty());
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

QString RoomTile::timeText() const
{
    return m_time && m_time->isVisibleTo(const_cast<RoomTile *>(this)) ? m_time->text() : QString();
}

void RoomTile::mousePressEvent(QMouseEvent *event)
{
    // The code label does not answer a click; the panel and picture do.
    m_pressed = event->button() == Qt::LeftButton && childAt(event->position().toPoint()) != m_label;
    event->accept();
}

void RoomTile::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked(this);
}

RoomBoard::RoomBoard(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"ScrollBox1"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Quartos"_s);
    m_content = new QWidget;
    m_content->setObjectName(u"ScrollBox1Quartos"_s);
    setWidget(m_content);
    viewport()->installEventFilter(this);

    m_focusFrame = new QFrame(m_content);
    m_focusFrame->setObjectName(u"FocoQuarto"_s);
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->setStyleSheet(u"QFrame#FocoQuarto { border: 3px solid rgb(0, 120, 215); border-radius: 6px; "
                                "background: transparent; }"_s);
    m_focusFrame->hide();

    m_typedLabel = new QLabel(this);
    m_typedLabel->setObjectName(u"CodigoDigitado"_s);
    m_typedLabel->setStyleSheet(u"QLabel { background: rgb(0, 0, 0); color: rgb(255, 214, 0); "
                                "font-weight: bold; font-size: 16px; padding: 4px 10px; }"_s);
    m_typedLabel->hide();

    m_minute = new QTimer(this);
    m_minute->setObjectName(u"TimerMinuto"_s);
    m_minute->setSingleShot(true);
    connect(m_minute, &QTimer::timeout, this, [this] {
        refreshTimes();
        scheduleMinute();
    });
    m_typedTimeout = new QTimer(this);
    m_typedTimeout->setSingleShot(true);
    m_typedTimeout->setInterval(4000);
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
    const QList<QWidget *> children = m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    m_tiles.clear();
    m_byCode.clear();
    m_current = nullptr;
    m_focusFrame->hide();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (*it != m_focusFrame)
            delete *it;
    m_content->resize(clientWidth(), 0);
}

void RoomBoard::build(const BoardLayout &layout)
{
    const int hh = headingHeight();
    const QFont hf = headingFont();
    for (const HeadingPlacement &h : layout.headings) {
        auto *label = new QLabel(h.text, m_content);
        label->setObjectName(u"Categoria"_s);
        label->setFont(hf);
        label->setGeometry(h.x, h.y, QFontMetrics(hf).horizontalAdvance(h.text) + 4, hh);
        label->show();
    }
    m_tiles.reserve(layout.tiles.size());
    for (const TilePlacement &t : layout.tiles) {
        auto *tile = new RoomTile(t, m_content);
        connect(tile, &RoomTile::clicked, this, &RoomBoard::clickTile);
        m_tiles.append(tile);
        if (!m_byCode.contains(t.code4))
            m_byCode.insert(t.code4, tile);
        tile->show();
    }
    m_content->resize(clientWidth(), qMax(layout.height, 1));
}

void RoomBoard::relayout(const BoardLayout &layout)
{
    const QList<QLabel *> h = headings();
    if (m_tiles.size() != layout.tiles.size() || h.size() != layout.headings.size())
        return;
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->move(layout.tiles[i].x, layout.tiles[i].y);
    for (int i = 0; i < h.size(); ++i)
        h[i]->move(layout.headings[i].x, layout.headings[i].y);
    m_content->resize(clientWidth(), qMax(layout.height, 1));
    showFocusFrame();
}

void RoomBoard::setRooms(const QVector<BoardRoom> &rooms, const BillingSettings &billing)
{
    m_billing = billing;
    for (const BoardRoom &room : rooms) {
        RoomTile *tile = m_byCode.value(FormataCodigo(room.codigo));
        if (!tile)
            continue;
        tile->setPicture(statePicture(room.bloqueado));
        tile->setReserved(room.reservedToday);
        tile->setRoom(room);
    }
    refreshTimes();
    if (!m_minute->isActive())
        scheduleMinute();
}

void RoomBoard::refreshTimes()
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    for (RoomTile *tile : std::as_const(m_tiles))
        if (tile->hasRoom())
            tile->setTexts(tileTexts(tile->room(), m_billing, now));
}

void RoomBoard::scheduleMinute()
{
    // Just after the wall clock's next minute.
    const QTime t = QTime::currentTime();
    m_minute->start(60000 - (t.second() * 1000 + t.msec()) + 20);
}

void RoomBoard::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_typedLabel->isVisible())
        setTyped(m_typed);
}

bool RoomBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport narrows when the vertical scroll bar appears, not only
    // when the board is resized: the rows follow the width really left.
    if (watched == viewport() && event->type() == QEvent::Resize) {
        const auto *re = static_cast<QResizeEvent *>(event);
        m_content->resize(re->size().width(), m_content->height());
        if (columnsPerRow(re->size().width()) != columnsPerRow(re->oldSize().width()))
            emit widthChanged();
    }
    return QScrollArea::eventFilter(watched, event);
}

QList<RoomTile *> RoomBoard::tiles() const
{
    return QList<RoomTile *>(m_tiles.cbegin(), m_tiles.cend());
}

QList<QLabel *> RoomBoard::headings() const
{
    QList<QLabel *> out;
    for (QLabel *l : m_content->findChildren<QLabel *>(u"Categoria"_s, Qt::FindDirectChildrenOnly))
        out << l;
    return out;
}

QLabel *RoomBoard::pictureNamed(const QString &name) const
{
    if (name.startsWith(u"IMG"_s)) {
        if (RoomTile *t = m_byCode.value(name.mid(3)))
            return t->picture();
    }
    return m_content->findChild<QLabel *>(name);
}

RoomTile *RoomBoard::tileForCode(const QString &typed) const
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return nullptr;
    for (RoomTile *t : m_tiles)
        if (t->storedCode().trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return t;
    if (codeTag(code) == 0)
        return nullptr;
    return m_byCode.value(FormataCodigo(code));
}

void RoomBoard::setCurrentTile(RoomTile *tile)
{
    if (m_current == tile) {
        showFocusFrame();
        return;
    }
    if (m_current)
        m_current->setProperty("atual", false);
    m_current = tile;
    if (tile) {
        tile->setProperty("atual", true);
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
    if (m_current && hasFocus()) {
        m_focusFrame->setGeometry(m_current->geometry().adjusted(-4, -4, 4, 4));
        m_focusFrame->show();
        m_focusFrame->raise();
    } else {
        m_focusFrame->hide();
    }
}

void RoomBoard::moveCurrent(int key)
{
    if (m_tiles.isEmpty())
        return;
    if (!m_current) {
        setCurrentTile(key == Qt::Key_End ? m_tiles.last() : m_tiles.first());
        return;
    }
    const int i = int(m_tiles.indexOf(m_current.data()));
    RoomTile *next = nullptr;
    switch (key) {
    case Qt::Key_Left: next = i > 0 ? m_tiles[i - 1] : nullptr; break;
    case Qt::Key_Right: next = i + 1 < m_tiles.size() ? m_tiles[i + 1] : nullptr; break;
    case Qt::Key_Home: next = m_tiles.first(); break;
    case Qt::Key_End: next = m_tiles.last(); break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The nearest row above or below, then the tile nearest in x.
        const QPoint at = m_current->pos();
        const bool up = key == Qt::Key_Up;
        int rowY = -1;
        for (RoomTile *t : std::as_const(m_tiles)) {
            const int y = t->y();
            if ((up && y < at.y() && (rowY < 0 || y > rowY)) || (!up && y > at.y() && (rowY < 0 || y < rowY)))
                rowY = y;
        }
        if (rowY < 0)
            break;
        for (RoomTile *t : std::as_const(m_tiles))
            if (t->y() == rowY && (!next || qAbs(t->x() - at.x()) < qAbs(next->x() - at.x())))
                next = t;
        break;
    }
    default: break;
    }
    if (next)
        setCurrentTile(next);
}

void RoomBoard::setTyped(const QString &typed)
{
    m_typed = typed;
    if (typed.isEmpty()) {
        m_typedLabel->hide();
        m_typedTimeout->stop();
        return;
    }
    m_typedLabel->setText(u"Quarto: "_s + typed);
    m_typedLabel->adjustSize();
    m_typedLabel->move(viewport()->geometry().right() - m_typedLabel->width() - 8, viewport()->y() + 8);
    m_typedLabel->show();
    m_typedLabel->raise();
    m_typedTimeout->start();
    if (RoomTile *t = tileForCode(typed))
        setCurrentTile(t);
}

void RoomBoard::clickTile(RoomTile *tile)
{
    if (tile)
        emit tileClicked(tile->tag(), tile->storedCode());
}

void RoomBoard::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            setTyped(QString());
            moveCurrent(event->key());
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_typed.isEmpty()) {
                RoomTile *t = tileForCode(m_typed);
                setTyped(QString());
                if (t) {
                    setCurrentTile(t);
                    clickTile(t);
                } else {
                    QApplication::beep();
                }
            } else if (m_current) {
                clickTile(m_current);
            }
            event->accept();
            return;
        case Qt::Key_Space:
            if (m_typed.isEmpty() && m_current) {
                clickTile(m_current);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Backspace:
            if (!m_typed.isEmpty()) {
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
    showFocusFrame();
}

void RoomBoard::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    showFocusFrame();
}

} // namespace vellamar::gui
