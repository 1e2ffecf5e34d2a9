// The room board's widgets: a scroll area (ScrollBox1) holding one tile per
// room and the category headings, placed where layoutBoard() says.
#pragma once

#include "core/main/board.h"

#include <QFrame>
#include <QScrollArea>

class QLabel;

namespace vellamar::gui {

class RoomTile : public QFrame
{
    Q_OBJECT
public:
    RoomTile(const TilePlacement &placement, QWidget *parent);
    int tag() const { return m_tag; }
    QString storedCode() const { return m_code; }
    QLabel *picture() const { return m_picture; }
    QLabel *codeLabel() const { return m_label; }
    int pictureIndex() const { return m_pictureIndex; }
    void setPicture(int picture);
    // A small "RESERVADO" mark on a free room reserved for today (the state
    // stays free).
    void setReserved(bool reserved);
    QLabel *reservedMark() const { return m_reserved; }

signals:
    void clicked(RoomTile *tile);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag = 0;
    QString m_code;
    int m_pictureIndex = -1;
    bool m_pressed = false;
    QLabel *m_picture = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_reserved = nullptr;
    bool m_isReserved = false;
    void updateReservedMark();
};

class RoomBoard : public QScrollArea
{
    Q_OBJECT
public:
    explicit RoomBoard(QWidget *parent = nullptr);

    // Width the layout works with (the client area).
    int clientWidth() const;
    // Height of a category heading in its font.
    int headingHeight() const;

    // LimpaQuartos: frees every tile and heading, last first.
    void clear();
    // Creates the tiles and headings of a layout.
    void build(const BoardLayout &layout);
    // Moves the existing tiles and headings to a layout of the same rooms
    // (the board's width changed).
    void relayout(const BoardLayout &layout);

    QList<RoomTile *> tiles() const;
    QList<QLabel *> headings() const;
    // The picture named "IMG" + four-digit code, or null.
    QLabel *pictureNamed(const QString &name) const;

signals:
    void tileClicked(int tag, const QString &storedCode);
    void widthChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QFont headingFont() const;
};

} // namespace vellamar::gui
