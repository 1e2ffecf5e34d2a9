// Movements, notes and stock exits for the cash tests, written as the
// closing writes them (financial history with the payment form, stock
// exits by note number).
#pragma once

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/stays/closing.h"

#include <QString>

namespace vellamar::test {

// Marks the cash closed in the company row alone, as an older version
// closed it: nothing kept on the CAIXA row.
inline void closeCashAsBefore(Database &db)
{
    db.exec(QStringLiteral("UPDATE EMPRESA SET CAIXA = 0, DATA = null, HORA = null, VALOR = 0"));
}

struct CashData
{
    Database &logon;
    Database &db() { return logon; }

    void form(int id, const QString &nome, QVariant dinheiro = {})
    {
        db().exec(QStringLiteral("insert into FORMAPAGA (ID, NOME, DINHEIRO) values (:id, :nome, :d)"),
                  {{"id", id}, {"nome", nome}, {"d", dinheiro.isValid() ? dinheiro : QVariant(QMetaType::fromType<int>())}});
    }
    void product(int codigo, const QString &nome)
    {
        db().exec(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME) values (:id, :codigo, :nome)"),
                  {{"id", codigo}, {"codigo", codigo}, {"nome", nome}});
    }
    int open(Money amount, const QString &operador = QStringLiteral("MARIA"))
    {
        return openCash(logon, amount, operador);
    }
    // A closed account: its payment in movement caixa with the form's
    // text ("01 DINHEIRO") in the history, as the closing writes it. The
    // amount is stored as given, fractions of a cent included, as older
    // versions and other programs may have left it: the reports sum what
    // is stored.
    void pay(int caixa, int nota, const QString &formText, double valor,
             const QString &stay = QStringLiteral("Permanencia : 14:05 a 16:20"))
    {
        const QString note = fourDigits(nota);
        writeFinancial(logon, {stays::financialHistory(note, QStringLiteral("0005"), formText), nota,
                               QStringLiteral("MARIA"), stay, Money(), caixa});
        db().exec(QStringLiteral("update FINANCEIRO set VALOR = :valor where ID = (select max(ID) from FINANCEIRO)"),
                  {{"valor", valor}});
    }
    // A product that left stock on note nota.
    void sold(int caixa, int nota, int codigo, double saida)
    {
        db().exec(QStringLiteral("insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, CAIXA) "
                                 "values (GEN_ID(ESTFIC, 1), :codigo, current_date, 'Nota', 0, :saida, 1, :nota, :caixa)"),
                  {{"codigo", QString::number(codigo)}, {"saida", saida}, {"nota", nota}, {"caixa", caixa}});
    }
};

} // namespace vellamar::test
