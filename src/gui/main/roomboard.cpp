#include "gui/main/roomboard.h"

#include "gui/main/artwork.h"

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

RoomTile::RoomTile(const TilePlacement &t, QWidget *parent) : QFrame(parent), m_tag(t.tag), m_code(t.codigo)
{
    setObjectName(u"Quarto"_s + t.code4);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setGeometry(t.x, t.y, board::TileWidth, board::TileHeight);
    setProperty("tag", t.tag);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"IMG"_s + t.code4);
    m_picture->setFixedHeight(board::PictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    v->addWidget(m_picture);
    v->addStretch(1);
    m_label = new QLabel(t.codigo, this);
    m_label->setObjectName(u"Codigo"_s + t.code4);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    f.setPointSize(12);
    m_label->setFont(f);
    v->addWidget(m_label);
    m_reserved = new QLabel(u"RESERVADO"_s, this);
    m_reserved->setObjectName(u"Reservado"_s + t.code4);
    m_reserved->setStyleSheet(u"QLabel { background: rgb(255, 200, 200); color: rgb(128, 0, 0); "
                              "font-size: 7pt; font-weight: bold; padding: 0 2px; }"_s);
    m_reserved->adjustSize();
    m_reserved->move(board::TileWidth - m_reserved->width() - 2, 2);
    m_reserved->hide();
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
    m_reserved->setVisible(m_isReserved && m_pictureIndex == PicLivre);
    m_reserved->raise();
}

void RoomTile::setPicture(int picture)
{
    if (picture == m_pictureIndex)
        return;
    m_pictureIndex = picture;
    m_picture->setPixmap(statePixmap(picture));
    m_picture->setProperty("picture", picture);
    m_picture->update();
    if (m_reserved)
        updateReservedMark();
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
    m_content = new QWidget;
    m_content->setObjectName(u"ScrollBox1Quartos"_s);
    setWidget(m_content);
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

void RoomBoard::clear()
{
    const QList<QWidget *> children = m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        delete *it;
    m_content->resize(clientWidth(), 0);
}

void RoomBoard::build(const BoardLayout &layout)
{
    const int hh = headingHeight();
    for (const HeadingPlacement &h : layout.headings) {
        auto *label = new QLabel(h.text, m_content);
        label->setObjectName(u"Categoria"_s);
        label->setFont(headingFont());
        label->adjustSize();
        label->setGeometry(h.x, h.y, label->sizeHint().width(), hh);
        label->show();
    }
    for (const TilePlacement &t : layout.tiles) {
        auto *tile = new RoomTile(t, m_content);
        connect(tile, &RoomTile::clicked, this,
                [this](RoomTile *clicked) { emit tileClicked(clicked->tag(), clicked->storedCode()); });
        tile->show();
    }
    m_content->resize(clientWidth(), qMax(layout.height, 1));
}

void RoomBoard::relayout(const BoardLayout &layout)
{
    const QList<RoomTile *> t = tiles();
    const QList<QLabel *> h = headings();
    if (t.size() != layout.tiles.size() || h.size() != layout.headings.size())
        return;
    for (int i = 0; i < t.size(); ++i)
        t[i]->move(layout.tiles[i].x, layout.tiles[i].y);
    for (int i = 0; i < h.size(); ++i)
        h[i]->move(layout.headings[i].x, layout.headings[i].y);
    m_content->resize(clientWidth(), qMax(layout.height, 1));
}

void RoomBoard::resizeEvent(QResizeEvent *event)
{
    const int before = columnsPerRow(clientWidth());
    QScrollArea::resizeEvent(event);
    if (columnsPerRow(clientWidth()) != before)
        emit widthChanged();
}

QList<RoomTile *> RoomBoard::tiles() const
{
    return m_content->findChildren<RoomTile *>(QString(), Qt::FindDirectChildrenOnly);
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
    return m_content->findChild<QLabel *>(name);
}

} // namespace vellamar::gui
