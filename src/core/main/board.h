// The room board as numbers: which picture a state shows, where every tile
// and heading goes for a given board width, and what a click on a tile may
// do. The main window only turns these numbers into widgets.
#pragma once

#include "core/app/money.h"
#include "core/stays/roomstate.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

namespace vellamar {

class Database;
namespace stays {
struct BillingRules;
}

namespace board {
constexpr int TileWidth = 144;
constexpr int TileHeight = 96;
constexpr int Gap = 10;
constexpr int PictureHeight = 78;
constexpr int PictureWidth = 140;
constexpr int PictureRowHeight = 70;
} // namespace board

// What Enter does on a tile showing that picture, as the board's code entry
// tells it before Enter acts: "Enter: check-in", "Enter: saída",
// "Enter: limpeza", "em manutenção".
QString enterOpensText(int picture);

// The board's code entry: what was typed, the room it found and what Enter
// will open there ("Quarto: 12 → 0012 LIVRE · Enter: check-in"), or that no
// room has that code. With nothing typed (the arrows moved), the current
// tile alone ("0012 LIVRE · Enter: check-in").
QString boardTargetText(const QString &typed, const QString &code4, int picture, bool found);

// Index of the state picture: 1 occupied, 2 waiting for cleaning,
// 3 maintenance; anything else (empty, 0, 7...) free.
enum RoomPicture { PicLivre = stays::Livre, PicOcupado = stays::Ocupado, PicLimpeza = stays::Limpeza, PicManutencao = stays::Manutencao };
int statePicture(const QVariant &bloqueado);

// The word each picture carries.
QString statePictureWord(int picture);

// A room code trimmed, read as an integer (0 when it is not one) and written
// with at least four digits: "12" -> "0012", "x" -> "0000".
QString FormataCodigo(const QString &codigo);

// The integer a tile keeps for its room code (0 when it is not a number).
int codeTag(const QString &codigo);

// Object name of a tile's picture: "IMG" + the four-digit code.
QString tilePictureName(const QString &codigo);

struct BoardRoom
{
    QString codigo;     // as stored
    QVariant bloqueado; // as stored (may be null)
    QString categoria;  // category name (empty when none or missing)
    bool reservedToday = false; // an active reservation covers today
    // What the live tile tells (read with the rest, in the same statement).
    QDate entryDate{};      // INICIADATA (invalid when null)
    QTime entryTime{};      // INICIAHORA (invalid when null)
    int nota = 0;           // NOTA
    QString hospede{};      // HOSPEDE: guest name or plate, empty when none
    QDateTime limpezaDesde{}; // LIMPEZADESDE (invalid when null)
    Money valor{};          // the category's VALOR (0 without a category)
    Money adicional{};      // the category's ADCIONAL
    Money pernoite{};       // the category's night price (PERNOITE; 0 when none)
    Money consumed{};       // the room's consumption lines, quantity times price, summed and rounded once
    Money agreementFee{};   // the fee of the open stay's agreement (0 when none)
};

struct TilePlacement
{
    QString codigo; // as stored, shown on the tile's label
    QString code4;  // FormataCodigo(codigo)
    int tag = 0;
    int x = 0;
    int y = 0;
    int picture = PicLivre;
    bool reserved = false; // an active reservation covers today
};

struct HeadingPlacement
{
    QString text;
    int x = 0;
    int y = 0;
};

struct BoardLayout
{
    QVector<TilePlacement> tiles;
    QVector<HeadingPlacement> headings;
    int height = 0; // bottom of the lowest tile or heading, plus the gap
};

// The heading of the rooms without a category.
QString noCategoryHeading();

// Columns per row for a board whose client area is clientWidth wide:
// (width - 10) / 154, at least 1.
int columnsPerRow(int clientWidth);

// Places the rooms (in the order read) on a board clientWidth wide; a
// heading is headingHeight pixels high.
BoardLayout layoutBoard(const QVector<BoardRoom> &rooms, int clientWidth, int headingHeight);

// The board's rooms: code, state and category name, ordered by category and
// code, with what the live tiles tell (entry, note, guest, cleaning start,
// the category's rates); when billing is given it receives the house's
// billing settings. One statement on the shared query Pesquisa.
QVector<BoardRoom> readBoardRooms(Database &db, stays::BillingRules *billing = nullptr);

// The same facts for every room, ordered by code (the refresh after a
// tile's window; category names are left empty).
QVector<BoardRoom> readRoomStates(Database &db, stays::BillingRules *billing = nullptr);

// The cash status line of the main window.
QString cashStatusLine(int caixa, const QString &operatorName);
// True when the line is the closed form ("CAIXA FECHADO" at its start).
bool cashLineSaysClosed(const QString &line);

enum class TileAction { RefuseCashClosed, RefuseMaintenance, CheckIn, CheckOut, Cleaning };
TileAction decideTileClick(bool cashClosed, const QVariant &bloqueado);

// The messages of the two refusals.
QString cashClosedMessage();    // "Caixa Fechado. Abrir primeiro o CAIXA! "
QString maintenanceMessage();   // "APARTAMENTO EM MANUTENÇÃO! "

struct ClickedRoom
{
    bool found = false;
    QString code4;      // the code of the click (CurrentRoom)
    QString nome;       // NOME of the room, empty when not found
    QVariant bloqueado; // state read now (null when not found)
};

// Reads the clicked room: first by the four-digit code of the tile, then,
// when no room carries that code, by the code as stored on the tile (a
// room stored as "12" is still found).
ClickedRoom readClickedRoom(Database &db, int tag, const QString &storedCode);

} // namespace vellamar
