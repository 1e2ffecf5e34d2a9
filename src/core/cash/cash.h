// The cash movement as the cash window sees it: the state in the company
// row, the amount entry's rules, and opening and closing with a clear
// answer when another workstation got there first.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace vellamar {

class TLogon;

struct CashState
{
    int numero = 0;  // EMPRESA.CAIXA; 0 = closed
    QDate data;      // EMPRESA.DATA; invalid while closed
    double valor = 0; // EMPRESA.VALOR (rounded to cents)
    bool isOpen() const { return numero != 0; }
};

// Reloads the company row (VerEmpresa) and reads the cash state from it.
CashState readCashState(TLogon &logon);

// Keys the amount entry takes: Backspace, Enter, the digits, and a comma
// while the text holds none yet.
bool acceptAmountKey(const QString &currentText, QChar key);

// The amount typed with a decimal comma; 0 when it does not convert (an
// empty entry, a lone comma).
double parseAmount(const QString &text);

struct CashResult
{
    bool ok = false;
    QString message; // Portuguese, for the operator, when !ok
};

// Opens a new movement (AbrirCaixa). Refused, with the reason, when the
// cash was opened meanwhile on another workstation or the database refused.
CashResult openCash(TLogon &logon, double amount);

// Closes the movement numbered shownNumber, the one the window showed.
// Refused with the reason when it was already closed (or closed and
// another one opened) on another workstation: nothing is written then.
CashResult closeCash(TLogon &logon, int shownNumber);

} // namespace vellamar
