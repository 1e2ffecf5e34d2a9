// The cash report of one movement as data: the movements to choose from,
// one row per product sold on each note (or "Sem Consumo"), and the
// closing figures at the end. The report engine only lays these out.
#pragma once

#include "core/app/resultset.h"
#include "core/cash/cashfigures.h"

#include <QString>
#include <QStringList>

namespace vellamar {

class Database;
class Database;

// How many movements the choice list offers.
constexpr int kCashReportChoices = 60;

// The latest movements, latest first: "00012 10/03/2026 MARIA".
QStringList cashMovementChoices(Database &db);

// The movement a chosen or typed text names: its first five characters as
// a number; 0 when they are not one.
int movementNumberOf(const QString &chosen);

struct CashReportData
{
    // frxDBCaixa: Nota, Historico, Total, Quant, Produto, geral,
    // Permanencia; notes in note-number order, a note's amount on its first
    // row and 0 on the others.
    ResultSet caixa;
    // frxDBFechamento: Descricao, Valor (text as printed).
    ResultSet fechamento;
    CashFigures figures;
    Money geral; // the movement's total: VALOR as stored, added up, then rounded to the cent
};

// Reads movement numero in a fixed number of statements (its CAIXA row,
// its financial records, the stock exits of their notes, the payment
// forms), however many notes it has. openNumber is EMPRESA.CAIXA.
CashReportData cashReport(Database &db, int numero, int openNumber);

// The closing lines: "ABERTURA", one per payment form, "ESPERADO EM
// DINHEIRO", then "CONTADO" and "DIFERENÇA" for a closed movement, or
// "EM ABERTO" for the open one.
ResultSet closingLines(const CashFigures &f);

// How many statements cashReport runs (for the benchmark's floor).
constexpr int kCashReportStatements = 4;

} // namespace vellamar
