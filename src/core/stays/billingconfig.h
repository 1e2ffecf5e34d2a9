// The house's billing and printing settings (EMPRESA's TIPOTAXA,
// TOLERANCA, OPCAO, TIPO and IMPRESSORA, the overnight rate's PERNOITE,
// PERNOITEINICIO and PERNOITEFIM, and the blind cash count's
// CONTAGEMCEGA) as the configuration window shows and saves them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

namespace vellamar {

class Database;

struct BillingConfig
{
    // Choice indexes as the window's groups number them.
    int periodoMinimo = 0; // TIPOTAXA: 0 "01 Hora" ... 5 "Diaria (24h)"
    int tolerancia = 0;    // TOLERANCA: 0 "00 Minuto", 1 "15 Minutos", 2 "30 Minutos"
    int opcao = 0;         // OPCAO: 0 "Visualizar", 1 "Impressora"
    int tipo = 0;          // TIPO: 0 "58 mm", 1 "80 mm"
    QString impressora = QStringLiteral("Visualizar");
    // The overnight rate: on/off, the entry window's start and the hour
    // the night ends the next day.
    bool pernoite = false;
    QTime pernoiteInicio{20, 0};
    QTime pernoiteFim{12, 0};
    // A cash-only operator closing the cash types the count before seeing
    // what was expected (CONTAGEMCEGA: null or 1 on, 0 off).
    bool contagemCega = true;
};

inline constexpr int PrinterNameMax = 50; // EMPRESA.IMPRESSORA

// Reads the company row. Null reads as the first choice; a value outside
// a group's choices reads as the choice that means the same (TIPOTAXA
// other than 0..5 bills as one hour, TOLERANCA other than 1..2 as none,
// OPCAO/TIPO other than 1 as preview/58 mm); an empty printer reads as
// "Visualizar". The overnight rule reads as the charge reads it (on only
// for PERNOITE 1; null hours read 20:00 and 12:00). Throws DbError.
BillingConfig loadBillingConfig(Database &db);

// Writes the settings into every company row, all statements in one
// transaction: either everything is saved or nothing. Throws DbError, or
// Refusal when a value is out of range, the printer name is longer than
// 50 characters, an overnight hour is not a valid time, or the overnight
// rate is on with its start equal to its end. Hours are kept to the minute.
// Each setting changed is written to the activity log in the same
// transaction (configLogLines).
void saveBillingConfig(Database &db, const BillingConfig &config);

// The activity log's lines for what changed between two settings:
// "CONFIG PERIODO MINIMO 1H -> 2H", "CONFIG TOLERANCIA 0 MIN -> 15 MIN",
// "CONFIG PERNOITE SIM 20:00 A 12:00", "CONFIG IMPRESSAO 80MM <printer>",
// "CONFIG CONTAGEM CEGA NAO";
// none when nothing changed.
QStringList configLogLines(const BillingConfig &before, const BillingConfig &after);

// Whether a cash close by an operator of that level is counted blind: the
// amounts expected and the difference shown only once the count is saved.
// Only cash-only users (kCashOnly) count blind; full access always sees
// them. Throws DbError.
bool blindCashCount(Database &db, int operatorLevel);

} // namespace vellamar
