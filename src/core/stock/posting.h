// Posting one stock entry or exit for one product: the product's figures
// the movement window shows, reading what the operator typed (with its
// fall-backs), and the posting itself, written in one transaction from the
// stored, locked figures so postings from several workstations all count.
#pragma once

#include "core/app/clock.h"
#include "core/app/indoubt.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stock {

// What the movement window shows and a posting changes.
struct PostingFigures
{
    int codigo = 0;
    QString nome;
    QString unidade;
    double custo = 0.0;    // purchase cost
    double valor = 0.0;    // sale price
    double medio = 0.0;    // average cost
    double estgeral = 0.0; // general stock
};

// The product with that code, or nullopt when none has it.
std::optional<PostingFigures> loadPostingFigures(Database &db, int codigo);

enum class MovementKind { Saida = 0, Entrada = 1 };

// What the operator typed, as text.
struct TypedPosting
{
    QString kind;     // "0" exit, "1" entry
    QString quantity; // decimal comma
    QString cost;     // entries only
    QString price;    // entries only
    QString date;     // dd/mm/yy
    QString history;
};

// A posting ready to be written: every fall-back applied, quantities and
// values rounded to three decimals, the history in upper case.
struct Posting
{
    int codigo = 0;
    MovementKind kind = MovementKind::Saida;
    double quantity = 0.0;
    double cost = 0.0;
    double price = 0.0;
    QDate date;
    QString history;
};

// The longest history the stock card keeps.
constexpr int MaxHistory = 50;

// The captions the refusals of a posting's numbers name: "Quantidade",
// "Custo", "Venda".
QString quantityCaption();
QString costCaption();
QString priceCaption();

// Reads what was typed for the product codigo. The cost or price left
// blank or not a number is 0, a date that is not dd/mm/yy is today, a blank
// history is "->", the history is upper-cased whole. Throws Refusal (nothing
// is written) when the kind is not "0" or "1", the quantity is not a number
// above zero and at most MaxQuantity, an entry's cost or price is above
// MaxAmount (numberbounds.h), or the history is longer than MaxHistory.
Posting parsePosting(int codigo, const TypedPosting &typed, const QDate &today = clock::today());

// M' = (S×M + q×c)/(S+q) rounded to three decimals; M when S+q is 0.
double averageCost(double stock, double medio, double quantity, double cost);

// "#,##0.###" in pt_BR: 1234.5 -> "1.234,5", 7 -> "7", -2.25 -> "-2,25".
QString stockText(double x);

struct PostingResult
{
    int lineId = 0;          // the stock-card line written
    PostingFigures before;   // the stored figures the posting started from
    PostingFigures after;    // the product's figures once posted
};

// Writes the stock-card line and updates the product in one transaction.
// The line's VALOR is the product's sale price: the price typed for an
// entry (which the product takes), the stored price for an exit, whose
// typed cost and price are not used.
// The product's row is locked and its stored stock and average cost are the
// ones the new figures are computed from; a posting that meets another
// workstation's change starts again from a fresh snapshot, for a few seconds at most.
// lineId, when given, receives the line's identity as soon as it is drawn
// (for reading back a posting whose commit was cut off).
//
// Throws Refusal when the quantity, or an entry's cost or price, is out of
// its bounds (numberbounds.h), the product is gone or stays contended, and
// DbError on any other database failure; either way nothing is written.
PostingResult postMovement(Database &db, const Posting &posting, int *lineId = nullptr);

// Whether the stock-card line with that identity is in the database.
bool postingRecorded(Database &db, int lineId);

// After a posting whose commit was cut off: reads back whether its line
// (and so its product update, written with it) is in the database.
InDoubtWrite postingInDoubt(Database &db, const Posting &posting, int lineId);

} // namespace vellamar::stock
