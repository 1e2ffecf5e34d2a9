// Check-out of an occupied room: what the window shows (the stay read from
// the room, priced with the house's settings and the category's rates), the
// account record the exit coupon prints, and the stay's note number.
#pragma once

#include "core/app/money.h"
#include "core/app/refusal.h"

#include "core/app/resultset.h"
#include "core/stays/staycharge.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>

namespace vellamar {
class Database;
}

namespace vellamar::stays {

// CDSConta: the one-row account record of a check-out.
struct AccountRecord
{
    QString quarto;
    QString estadia;
    Money estadiaValor;
    QString excedente;
    Money excedenteValor;
    Money total;
    QString quartoNome;
    int nota = 0;
    int cdPagto = 0;
    QString pagamento;
    QString entrada;
    QString saida;
    QString hospede;              // guest's name or plate given at check-in; empty: none
    std::optional<Money> recebido; // cash handed over at payment, when given
    std::optional<Money> troco;    // the change given back, with recebido
    std::optional<Money> taxaConvenio; // the agreement's fee, a line of its own; none without one

    // As the coupon's "frxDBConta" source: one row, fields in record order
    // (Hospede, Recebido, Troco and TaxaConvenio null when not given).
    ResultSet toResultSet() const;
};

struct CheckOutView
{
    QString code;
    QString nome;
    QDate entryDate;
    QTime entryTime;
    QDate exitDate;
    QTime exitTime;
    QString entryDateText; // dd/mm/yy
    QString entryTimeText; // hh:mm:ss
    QString exitDateText;
    QString exitTimeText;
    StayCharge charge;
    int nota = 0;          // the room's note number when shown (0: none yet)
    QString hospede;       // guest's name or plate given at check-in (QUARTOS.HOSPEDE)
    Money taxaConvenio;    // the fee of the stay's agreement (0: none), paid with the stay
    AccountRecord record;
};

// Reads the room, the house's billing settings and the category's rates and
// prices the stay up to now. Throws Refusal when the room is gone or
// its entry date or time is empty, and DbError on database failures.
CheckOutView loadCheckOut(Database &db, const QString &code, const QString &nome, const QDateTime &now);

// The rates of the room's category; all 0 when the room or its category
// does not exist. Throws DbError.
struct RoomRates
{
    Money valor;
    Money adicional;
    Money pernoite; // night price; 0 when the category sells no night
};
RoomRates roomRates(Database &db, const QString &room);

// A new stay note number (generator RESERVA). Throws DbError.
int drawNoteNumber(Database &db);

// The stay from entry to exit (wall-clock moments) priced with the house's
// settings (the company row already read) and the rates of the category of
// room rateRoom: the check-out prices a stay with its own room, a transfer
// with the room it goes to. Throws DbError.
StayCharge priceStay(Database &db, const ResultSet &empresa, const QString &rateRoom, const QDateTime &entry,
                     const QDateTime &exit);

// Grand total: stay, consumption and the agreement's fee, in cents.
Money grandTotal(Money stayTotal, Money consumptionTotal, Money agreementFee = {});

// The stay's note number: the one the room already has, or a new one drawn
// and written on the room. A room keeps one number until its account is
// closed, however often the coupon is printed. Throws Refusal when the
// room is no longer occupied.
int settleNote(Database &db, const QString &code, int known);

// The note number as shown and stored in histories: at least four digits.
QString noteText(int nota);

} // namespace vellamar::stays
