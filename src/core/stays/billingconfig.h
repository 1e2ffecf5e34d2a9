// The house's billing and printing settings (EMPRESA's TIPOTAXA,
// TOLERANCA, OPCAO, TIPO and IMPRESSORA) as the configuration window shows
// and saves them.
#pragma once

#include <QString>

namespace vellamar {

class TLogon;

struct BillingConfig
{
    // Choice indexes as the window's groups number them.
    int periodoMinimo = 0; // TIPOTAXA: 0 "01 Hora" ... 5 "Diaria (24h)"
    int tolerancia = 0;    // TOLERANCA: 0 "00 Minuto", 1 "15 Minutos", 2 "30 Minutos"
    int opcao = 0;         // OPCAO: 0 "Visualizar", 1 "Impressora"
    int tipo = 0;          // TIPO: 0 "58 mm", 1 "80 mm"
    QString impressora = QStringLiteral("Visualizar");
};

inline constexpr int PrinterNameMax = 50; // EMPRESA.IMPRESSORA

// Reads the company row. Null reads as the first choice; a value outside
// a group's choices reads as the choice that means the same (TIPOTAXA
// other than 0..5 bills as one hour, TOLERANCA other than 1..2 as none,
// OPCAO/TIPO other than 1 as preview/58 mm); an empty printer reads as
// "Visualizar". Throws DbError.
BillingConfig loadBillingConfig(TLogon &logon);

// Writes the five settings into every company row, both statements in one
// transaction: either everything is saved or nothing. Throws DbError, or
// Refusal when a value is out of range or the printer name is longer than
// 50 characters.
void saveBillingConfig(TLogon &logon, const BillingConfig &config);

} // namespace vellamar
