// The cash movement as the cash window sees it: the state in the company
// row, the amount entry's rules, and opening and closing with a clear
// answer when another workstation got there first.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/app/money.h"
#include "core/app/indoubt.h"

#include <optional>

namespace vellamar {

class Database;

struct CashState
{
    int numero = 0;  // EMPRESA.CAIXA; 0 = closed
    QDate data;      // EMPRESA.DATA; invalid while closed
    Money valor;     // EMPRESA.VALOR
    bool isOpen() const { return numero != 0; }
};

// Reloads the company row  and reads the cash state from it.
CashState readCashState(Database &db);

// Keys the amount entry takes: Backspace, Enter, the digits, and a comma
// while the text holds none yet.
bool acceptAmountKey(const QString &currentText, QChar key);

// The amount typed with a decimal comma; 0 when it does not convert (an
// empty entry, a lone comma). Left a double for the window to check
// against the bounds (numberbounds.h) before it becomes a Money.
double parseAmount(const QString &text);

// The captions the amounts' refusals name: "Abertura com R$" (the opening
// amount, numberbounds.h checkAmount in openCash) and
// "Contado no Caixa R$" (the amount counted at closing).
QString openingCaption();
QString countedCaption();

// Opens a new movement in the operator's name and gives its number.
// Throws Refusal, with the reason, when the amount is outside 0 to
// MaxAmount or the cash was opened meanwhile on another workstation, and
// DbError when the database fails.
int openCash(Database &db, Money amount, const QString &operador);

// The activity log's lines of the cash movement's amounts, written with the
// opening and the closing: "CAIXA 0007 VALOR INICIAL 50,00"; "CAIXA 0007
// ESPERADO 1234,50" and "CAIXA 0007 CONTADO 1230,00 DIF -4,50" (or "SEM
// CONTAGEM").
QString cashOpenLogLine(int numero, Money amount);
QStringList cashCloseLogLines(int numero, Money esperado, const std::optional<Money> &contado);

// What the operator counted at closing time.
struct CashCount
{
    std::optional<Money> contado;  // the amount counted in the drawer; none: not counted
    QString operador;              // who closes (cut to 15 characters)
    // The expected cash the window showed; when given, the closing is
    // refused if a receipt arrived meanwhile and the expected cash is
    // another by now.
    std::optional<Money> esperadoMostrado;
};

// Closes the movement numbered shownNumber, the one the window showed, and
// keeps on its CAIXA row, in the same transaction, the closing moment, the
// operator, the cash expected in the drawer and the amount counted.
// Throws Refusal with the reason when the amount counted is outside 0 to
// MaxAmount (numberbounds.h), the movement was already closed (or closed
// and another one opened) on another workstation, or the expected cash
// changed since it was shown: nothing is written then. DbError when the database
// fails. Gives the cash expected in the drawer as written.
Money closeCash(Database &db, int shownNumber, const CashCount &count);

// What a blind count is told once the cash is closed: the amount counted,
// the cash expected and the difference, short or over.
QString blindCountOutcomeText(int numero, Money contado, Money esperado);
// The same without a count, in the session operator's name.
void closeCash(Database &db, int shownNumber);

// One record of FINANCEIRO: a payment received in cash movement caixa.
struct FinancialEntry
{
    QString historico;   // what was paid: note, room and payment form
    int nota = 0;        // the stay's note number; 0 when it has none
    QString atendente;   // the operator (cut to the column's width by the caller)
    QString permanencia; // the stay's period, as the payment text tells it
    Money valor;         // the amount
    int caixa = 0;       // the open cash movement, read and held by the caller
};

// Writes the record, dated by the program's clock, inside the caller's
// transaction. Throws DbError.
void writeFinancial(Database &db, const FinancialEntry &entry);

// After an opening (opening true) or a closing of movement shownNumber
// whose outcome is unknown: reads back what the database holds.
InDoubtWrite cashInDoubt(Database &db, bool opening, int shownNumber);

} // namespace vellamar
