// The room board's widgets: a scroll area (ScrollBox1) holding one tile per
// room and the category headings, placed where layoutBoard() says.
//
// A tile also tells the time: an occupied room shows the time since entry
// and, on hover, the entry, the amount due so far and the note number; a
// room waiting for cleaning shows how long it has waited. The texts come
// from tileTexts() over the rows the board read last; a timer recomputes
// them each minute without reading again.
//
// The board takes the keyboard: a room code typed and Enter act as a click
// on that tile; the arrows move a visible focus between tiles and Enter or
// Space click the focused one.
#pragma once

#include "core/main/board.h"
#include "core/main/tilestatus.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QLabel;
class QTimer;

namespace vellamar::gui {

class RoomTile : public QFrame
{
    Q_OBJECT
public:
    RoomTile(const TilePlacement &placement, QWidget *parent);
    int tag() const { return m_tag; }
    QString storedCode() const { return m_code; }
    QString code4() const { return m_code4; }
    QLabel *picture() const { return m_picture; }
    QLabel *codeLabel() const { return m_label; }
    int pictureIndex() const { return m_pictureIndex; }
    void setPicture(int picture);
    // A small "RESERVADO" mark on a free room reserved for today (the state
    // stays free).
    void setReserved(bool reserved);
    QLabel *reservedMark() const { return m_reserved; }

    // The room's row as the board read it last.
    void setRoom(const BoardRoom &room) { m_room = room; m_hasRoom = true; }
    bool hasRoom() const { return m_hasRoom; }
    const BoardRoom &room() const { return m_room; }
    // The time label ("Tempo" + code), its tooltip and accessible texts.
    void setTexts(const TileTexts &texts);
    // Null until the tile first has a time to show.
    QLabel *timeLabel() const { return m_time; }
    QString timeText() const;

signals:
    void clicked(RoomTile *tile);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag = 0;
    QString m_code;
    QString m_code4;
    int m_pictureIndex = -1;
    bool m_pressed = false;
    QLabel *m_picture = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_reserved = nullptr;
    QLabel *m_time = nullptr;
    bool m_isReserved = false;
    bool m_hasRoom = false;
    BoardRoom m_room;
    QString m_toolTip;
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

    // The layout of the rooms for the board as it is: when the tiles will
    // not fit the height, the width left beside the vertical scroll bar.
    BoardLayout layoutFor(const QVector<BoardRoom> &rooms) const;

    // LimpaQuartos: frees every tile and heading, last first.
    void clear();
    // Creates the tiles and headings of a layout.
    void build(const BoardLayout &layout);
    // Moves the existing tiles and headings to a layout of the same rooms
    // (the board's width changed).
    void relayout(const BoardLayout &layout);

    // The rows just read: every tile found by its code takes its picture,
    // reserved mark and row; then the texts are computed for now.
    void setRooms(const QVector<BoardRoom> &rooms, const BillingSettings &billing);
    // Recomputes every tile's texts from the rows it holds (the minute
    // timer does this; nothing is read).
    void refreshTimes();
    // The clock the texts are computed with (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QTimer *minuteTimer() const { return m_minute; }

    QList<RoomTile *> tiles() const;
    QList<QLabel *> headings() const;
    // The picture named "IMG" + four-digit code, or null.
    QLabel *pictureNamed(const QString &name) const;
    // The tile of a room code as typed ("5", "0005") or stored, or null.
    RoomTile *tileForCode(const QString &typed) const;

    // The tile the keyboard is on (null before an arrow or a code).
    RoomTile *currentTile() const { return m_current; }
    void setCurrentTile(RoomTile *tile);
    // What has been typed of a room code so far.
    QString typedCode() const { return m_typed; }

signals:
    void tileClicked(int tag, const QString &storedCode);
    void widthChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QFrame *m_focusFrame = nullptr; // the visible focus, over the current tile
    QLabel *m_typedLabel = nullptr; // the code being typed
    QTimer *m_minute = nullptr;
    QTimer *m_typedTimeout = nullptr;
    QVector<RoomTile *> m_tiles;        // in layout order
    QHash<QString, RoomTile *> m_byCode; // four-digit code -> first tile
    QPointer<RoomTile> m_current;
    QString m_typed;
    BillingSettings m_billing;
    std::function<QDateTime()> m_clock;
    int m_columns = 0;
    QFont headingFont() const;
    void scheduleMinute();
    void checkColumns();
    void moveCurrent(int key);
    void showFocusFrame();
    void setTyped(const QString &typed);
    void clickTile(RoomTile *tile);
};

} // namespace vellamar::gui
