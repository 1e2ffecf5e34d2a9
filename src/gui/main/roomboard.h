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
#include "core/main/glance.h"
#include "core/main/tilestatus.h"

#include <QFrame>
#include <QHash>
#include <QLatin1StringView>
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
    // The object names of this widget's controls: the widget sets them,
    // tests and the settings kept on each workstation find controls by them.
    // Each is followed by the room's four-digit code ("IMG0005").
    struct Names
    {
        static constexpr QLatin1StringView tilePrefix{"Quarto"};
        static constexpr QLatin1StringView picturePrefix{"IMG"};
        static constexpr QLatin1StringView codePrefix{"Codigo"};
        static constexpr QLatin1StringView reservedPrefix{"Reservado"};
    };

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
    // The time shown at the bottom right, the tooltip and the accessible
    // texts (the description holds the time for screen readers).
    void setTexts(const TileTexts &texts);
    QString timeText() const { return m_timeText; }
    // Where the time is drawn.
    static QRect timeRect();

signals:
    void clicked(RoomTile *tile);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_tag = 0;
    QString m_code;
    QString m_code4;
    int m_pictureIndex = -1;
    bool m_pressed = false;
    QLabel *m_picture = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_reserved = nullptr;
    QString m_timeText;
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
    // The object names of this widget's controls: the widget sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView board{"ScrollBox1"};
        static constexpr QLatin1StringView content{"ScrollBox1Quartos"};
        static constexpr QLatin1StringView focusFrame{"FocoQuarto"};
        static constexpr QLatin1StringView typedCode{"CodigoDigitado"};
        static constexpr QLatin1StringView minuteTimer{"TimerMinuto"};
        static constexpr QLatin1StringView heading{"Categoria"}; // every category heading
    };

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
    // Places the tiles and headings of a layout. A board of many rooms
    // creates the widgets of the tiles in and near the visible area and
    // the others as they are scrolled to (or asked for by name).
    void build(const BoardLayout &layout);
    // Moves the tiles and headings to a layout of the same rooms (the
    // board's width changed).
    void relayout(const BoardLayout &layout);

    // The rows just read: every tile found by its code takes its picture,
    // reserved mark and row; then the texts are computed for now.
    void setRooms(const QVector<BoardRoom> &rooms, const stays::BillingRules &billing);
    // Recomputes every tile's texts from the rows it holds at the program
    // clock's moment (the minute timer does this; nothing is read).
    void refreshTimes();
    QTimer *minuteTimer() const { return m_minute; }
    // The house at a glance, from the rows and texts the tiles hold
    // (worked out with them: nothing more is read).
    const HouseGlance &glance() const { return m_glance; }

    // Number of tiles on the board, and the texts of one (by layout order).
    int tileCount() const { return int(m_places.size()); }
    const TileTexts &tileTextsAt(int index) const { return m_texts.at(index); }
    // Tiles whose widgets exist now.
    int createdTileCount() const;

    // Every tile, in layout order (their widgets are created if need be).
    QList<RoomTile *> tiles();
    QList<QLabel *> headings() const;
    // The picture named RoomTile::Names::picturePrefix + four-digit code, or null.
    QLabel *pictureNamed(const QString &name);
    // The tile of a room code as typed ("5", "0005") or stored, or null.
    RoomTile *tileForCode(const QString &typed);

    // The tile the keyboard is on (null before an arrow or a code).
    RoomTile *currentTile();
    void setCurrentTile(RoomTile *tile);
    // What has been typed of a room code so far.
    QString typedCode() const { return m_typed; }

    // Boards of up to this many rooms create every tile at once.
    static constexpr int AllAtOnce = 150;

signals:
    void tileClicked(int tag, const QString &storedCode);
    void widthChanged();
    // The tiles' texts were worked out again: glance() has new figures.
    void glanceChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QWidget *m_content = nullptr;
    QFrame *m_focusFrame = nullptr; // the visible focus, over the current tile
    QLabel *m_typedLabel = nullptr; // the code being typed
    QTimer *m_minute = nullptr;
    QTimer *m_typedTimeout = nullptr;
    // One entry per tile, in layout order.
    QVector<TilePlacement> m_places;
    QVector<RoomTile *> m_tiles;     // null until created
    QVector<BoardRoom> m_rows;       // the row read last
    QVector<bool> m_hasRow;
    QVector<TileTexts> m_texts;
    QHash<QString, int> m_byCode;    // four-digit code -> first tile
    int m_current = -1;
    QString m_typed;
    stays::BillingRules m_billing;
    HouseGlance m_glance;
    QFont headingFont() const;
    RoomTile *tileAt(int index);
    // Shows over the board what Enter opens: the tile of that index, or
    // that the typed code found none (index -1).
    void showTarget(int index);
    int indexOf(const RoomTile *tile) const;
    int indexForCode(const QString &typed) const;
    void createVisibleTiles();
    void scheduleMinute();
    void moveCurrent(int key);
    void setCurrentIndex(int index);
    void showFocusFrame();
    void setTyped(const QString &typed);
    void clickIndex(int index);
};

} // namespace vellamar::gui
