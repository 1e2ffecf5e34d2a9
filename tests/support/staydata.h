// Consumption for tests whose subject is something else (a closing, a
// transfer, a report): lines charged through the program's own routine to
// the stay a room holds now.
#pragma once

#include "core/app/database.h"
#include "core/app/money.h"
#include "core/app/resultset.h"
#include "core/stays/consumption.h"

#include <QString>
#include <QTest>

namespace vellamar::test {

// Registers product codigo under nome at valor when the database has no
// product of that code yet.
inline void ensureProduct(Database &db, int codigo, const QString &nome, Money valor)
{
    if (variantInt(db.scalar(QStringLiteral("select count(*) from PRODUTOS where CODIGO = :c"),
                             {{"c", codigo}})) > 0)
        return;
    db.exec(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (:c, :c, :nome, :valor)"),
            {{"c", codigo}, {"nome", nome}, {"valor", valor.toVariant()}});
}

// The stay room holds now; the test fails when it holds none.
inline stays::StayKey stayOf(Database &db, const QString &room)
{
    const std::optional<stays::StayKey> stay = stays::currentStay(db, room);
    if (!stay)
        qFatal("room %s holds no stay", qPrintable(room));
    return *stay;
}

// Charges quant x valor of product codigo (registered when missing) to the
// stay room holds now.
inline void chargeLine(Database &db, const QString &room, const QString &nome, int codigo, Money valor,
                       double quant)
{
    ensureProduct(db, codigo, nome, valor);
    stays::addConsumption(db, stayOf(db, room), nome, stays::ConsumptionEntry{codigo, quant, valor});
}

} // namespace vellamar::test
