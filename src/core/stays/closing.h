// Closing a stay's account: the payment forms to choose from, and the
// closing itself, written all together or not at all.
#pragma once

#include "core/app/money.h"
#include "core/app/indoubt.h"
#include "core/app/resultset.h"
#include "core/stays/consumption.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stays {

struct PaymentForm
{
    int id = 0;
    QString nome;
    QString text; // "01 DINHEIRO": the number with at least two digits, a space, the name
    bool dinheiro = false; // a cash form (cash::isCashForm): the guest may hand more and get change
};

// Every registered payment form, by number, each marked cash or not.
QList<PaymentForm> paymentForms(Database &db);

// The form the operator chose: the entry at index when its text is what the
// box shows, else an entry whose text or number matches what was typed.
std::optional<PaymentForm> resolvePaymentForm(const QList<PaymentForm> &forms, const QString &shown,
                                              int index);

struct ClosingInput
{
    QString code;         // four-digit room code
    QString stayText;     // "Permanencia : 14:05 a 16:20"
    QString noteText;     // the note number, at least four digits
    Money amount;         // amount due: stay, agreement fee and consumption
    // The stay's charge as the check-out computed it (without the fee or
    // consumption): kept with an agreement stay for its report.
    std::optional<Money> stayCharge;
    PaymentForm form;
    QString operatorName;
    // The consumption total the operator was shown. When given, the closing
    // is refused if the room's lines add up to something else by now (a
    // line added or removed on another workstation), so nothing is deleted
    // without being charged.
    std::optional<Money> consumptionTotal;
    // The stay the check-out window was opened for. When given, the closing
    // is refused unless the room still holds that very stay (not one
    // transferred away and followed by another guest's check-in).
    std::optional<StayKey> stay;
    // The closing moment: the stock exits' date and the moment the room
    // starts waiting for cleaning (LIMPEZADESDE). Invalid: the clock's now.
    QDateTime at;
};

struct ClosingResult
{
    int stockExits = 0;
    int cdPagto = 0;
    QString pagamento;
    ResultSet lines; // the consumption lines charged (loadConsumption's columns), for the coupon
};

// Cash handed over for a cash payment, and the change given back.
struct CashReceived
{
    Money recebido;
    Money troco;
};

// The change for received against due, in cents (negative when short).
Money changeFor(Money received, Money due);

// What the operator typed as received (decimal comma) against the amount
// due: nullopt when nothing was typed; Refusal, with the operator's text,
// when it is not an amount, is above the amount bound (numberbounds.h) or is less than due.
std::optional<CashReceived> cashReceived(const QString &typed, Money due);

// "N:0012 APTO:0005 01 DINHEIRO", cut to the 39 characters kept.
QString financialHistory(const QString &noteText, const QString &code, const QString &payment);
// "Nota:0012 01 DINHEIRO", cut to the 50 characters of the stock card.
QString stockHistory(const QString &noteText, const QString &payment);

// Ends the stay in one transaction: one stock exit per consumption line,
// each product's general stock (ESTGERAL) lowered by the quantity sold,
// the financial record in the open cash movement, the room to cleaning with
// note 0 since the closing moment (LIMPEZADESDE) and without its guest or
// plate (HOSPEDE: the check-out's account record has taken it for the
// coupon), its consumption deleted.
//
// The room's row is locked first, so closings of one stay on several
// workstations run one after the other: the later ones find it closed.
// Then the company row is locked and the cash movement read under that
// lock stamps the payment and the stock exits; closing the cash takes the
// same lock, so it waits for a payment in flight, or the payment waits for
// it and is refused.
//
// Throws Refusal when the room is no longer occupied (closed on another
// workstation) or no longer by the stay given, the cash is closed, the
// consumption changed meanwhile or a product charged is no longer
// registered, and DbError on any database failure; either way nothing is
// written.
ClosingResult closeAccount(Database &db, const ClosingInput &in);

// After a closing whose outcome is unknown: reads back whether the
// database holds its payment.
InDoubtWrite closingInDoubt(Database &db, const ClosingInput &in);

} // namespace vellamar::stays
