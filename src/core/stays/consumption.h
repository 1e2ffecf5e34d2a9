// Consumption charged to a stay: finding products, checking what the
// operator typed, and the lines themselves (adding, listing, totalling,
// removing). A line belongs to the stay that holds its room: every write
// locks the room's row and checks that it still holds the stay the window
// was opened for, so a line can never land on a closed, transferred or
// released room, nor on the next guest's bill.
#pragma once

#include "core/app/money.h"
#include "core/app/refusal.h"
#include "core/app/resultset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stays {

struct Product
{
    int codigo = 0;
    QString nome;
    Money valor; // sale price, as charged
};

// The product a code field's text stands for: a code typed by hand, or a
// scanned barcode (stock::resolveProductCode); nullopt when neither finds
// one.
std::optional<Product> findProduct(Database &db, const QString &codeText);

// The look-up list: at most 25 products whose NOME contains the typed text
// (raised whole; "%" and "_" are themselves), by name; columns CODIGO,
// NOME, VALOR (stock::searchProductsByName).
ResultSet searchProducts(Database &db, const QString &typed);

// What the entry window confirms.
struct ConsumptionEntry
{
    int codigo = 0;
    double quant = 0.0;
    Money valor;
};

// The message for any entry that cannot be written.
QString consumptionEntryError();

// Reads the code, quantity and unit price as typed (decimal comma only;
// "1.5" is not a number here). nullopt when any is not valid or the
// quantity is not above zero.
std::optional<ConsumptionEntry> parseConsumptionEntry(const QString &code, const QString &quant,
                                                      const QString &valor);

// One stay as a window saw it: the room, and the moment and note number the
// stay had in that room. A stay keeps its entry moment and note number from
// check-in to closing (a transfer takes them to the other room); a room
// closed and let again holds a new stay with another note number and
// entry moment.
struct StayKey
{
    QString room;    // four-digit room code
    QDate entryDate; // INICIADATA; invalid when the room had none
    QTime entryTime; // INICIAHORA, whole seconds; invalid when none
    int nota = 0;    // the stay's note number; 0 while none was drawn
};

// The refusal of a write for a stay whose room no longer holds it (closed,
// transferred or released on another workstation): the window that showed
// the stay closes, and the room is shown as it is now.
class StayGone : public Refusal
{
public:
    using Refusal::Refusal;
};

// The stay the room holds now; nullopt when no room has that code or it is
// not occupied. Throws DbError.
std::optional<StayKey> currentStay(Database &db, const QString &room);

// Inside the caller's transaction: locks the room's row (a closing, a
// transfer or another line of the same room waits for the caller's
// transaction, or the caller for theirs) and checks that it still holds
// the stay. Throws StayGone, in plain words, when the room was closed,
// transferred or released meanwhile; DbError on database failures.
void holdStay(Database &db, const StayKey &stay);

// Charges one line to the stay, in one transaction: the room's row locked
// and checked (holdStay), the product's row locked so it cannot be deleted
// under the line, then the line written with the name cut to what the line
// keeps. Throws Refusal (nothing written) when the stay is no longer in
// its room, the product is no longer registered, or the code, quantity
// (above 0, at most MaxQuantity) or price (0 to MaxAmount) is out of
// bounds; DbError on database failures.
void addConsumption(Database &db, const StayKey &stay, const QString &nome, const ConsumptionEntry &entry);

// A room's lines (ID, CODIGO, QUARTO, QUANT, VALOR, NOME and TOTAL, the
// line's quantity times its price), by ID, and their sum in cents.
struct ConsumptionList
{
    ResultSet lines;
    Money total;
};
ConsumptionList loadConsumption(Database &db, const QString &room);

// The TOTAL column of loadConsumption's lines added up, in cents.
Money consumptionTotal(const ResultSet &lines);

// Removes one line of the stay, in one transaction with the room's row
// locked and checked (holdStay); false when the line was already gone.
// Throws StayGone when the stay is no longer in its room.
bool deleteConsumptionLine(Database &db, const StayKey &stay, int id);

// Lines kept on a room that holds no stay (left by an older version of the
// program or an interrupted run). Never billed: check-in shows them, and
// they are removed on the operator's word. Empty when the room is occupied
// (its lines are its stay's) or has none.
ConsumptionList leftoverConsumption(Database &db, const QString &room);

// Removes the leftover lines the operator was shown (their IDs), in one
// transaction with the room's row locked, and writes the removal to the
// activity log ("CONSUMO ANTIGO 0005 EXCL. 12,50"). Throws Refusal, with
// nothing written, when the room holds a stay by now (the lines are that
// stay's) or its leftover lines are no longer those shown; gives the
// number of lines removed.
int removeLeftoverConsumption(Database &db, const QString &room, const QList<int> &ids);

// What check-in asks before removing a room's leftover lines: the lines
// (at most ten, then how many more), their total, and that they are not
// the new guest's.
QString leftoverQuestion(const QString &room, const ConsumptionList &leftover);

// The activity log's line for leftover lines removed from a room.
QString leftoverLogLine(const QString &room, Money total);

// After a sale: when the product keeps stock (it has stock-card lines) and
// its general stock less what open stays have charged is below zero, the
// operator's warning (the sale stands); empty otherwise. Throws DbError.
QString lowStockNotice(Database &db, int codigo);

// The activity log's line of a consumption line charged or taken off, in
// the same transaction: "CONS 0005 +2 CERVEJA LATA", "CONS 0005 -2 CERVEJA
// LATA" (40 characters at most; the operator is the log's own column).
QString consumptionLogLine(const QString &room, double quant, const QString &nome, bool removed);

} // namespace vellamar::stays
