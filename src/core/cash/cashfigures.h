// The figures of one cash movement as its closing counts them: the opening
// amount, the receipts per payment form, the cash expected in the drawer
// and, once closed, the amount counted and who closed it when.
#pragma once

#include "core/app/money.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vellamar {

class Database;
class Database;

// A payment form's receipts in one movement.
struct FormReceipts
{
    int forma = 0;        // FORMAPAGA.ID; 0 when the record names no form
    QString nome;         // "01 DINHEIRO"; "OUTROS" for records without a form
    Money valor;          // sum of VALOR as stored, rounded to the cent once
    bool dinheiro = false; // counted in the drawer
};

struct CashFigures
{
    int numero = 0;
    bool exists = false;      // the CAIXA row is there
    QDateTime abertura;       // CAIXA.DATA
    QString atendente;        // CAIXA.ATEND
    Money valorAbertura;      // CAIXA.VALOR
    QList<FormReceipts> formas; // by form number, records without a form last
    Money recebido;           // every receipt of the movement
    Money esperado;           // opening + receipts of the cash forms (stored one once closed)
    bool fechado = false;     // not the open movement
    QDateTime fechamento;     // CAIXA.FECHAMENTO; invalid when closed before it was kept
    QString operadorFecha;    // CAIXA.OPERADOR_FECHA
    std::optional<Money> contado; // CAIXA.CONTADO

    // Counted minus expected; nothing while nothing was counted.
    std::optional<Money> diferenca() const;
};

// The payment form number in a closing's financial history
// ("N:0012 APTO:0005 01 DINHEIRO" -> 1), and the form's text after it;
// 0 when the history has no form.
int paymentFormOfHistory(const QString &historico, QString *formText = nullptr);

// Which forms count as cash: those flagged in FORMAPAGA.DINHEIRO, or, when
// none is flagged, the form named DINHEIRO. Rows: ID, NOME, DINHEIRO.
bool isCashForm(const QVariant &flag, const QString &nome, bool anyFlagged);

class ResultSet;

// The figures from rows already read: the movement's CAIXA row (empty when
// missing), its financial records (HISTORICO, VALOR) and the payment forms
// (ID, NOME, DINHEIRO).
CashFigures figuresFrom(int numero, int openNumber, const ResultSet &caixa, const ResultSet &receipts,
                        const ResultSet &forms);

// Reads the movement's figures in three statements (the movement, its
// receipts by history, the payment forms), whatever the number of notes.
// openNumber is EMPRESA.CAIXA (the open movement, 0 when none).
CashFigures cashFigures(Database &db, int numero, int openNumber);

} // namespace vellamar
