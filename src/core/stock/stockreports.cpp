#include "core/stock/stockreports.h"

#include "core/app/database.h"
#include "core/stock/productsearch.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {

// Quantities are stored with four decimals: sums of them are rounded there
// so the float noise of adding doubles does not reach the page.
double roundStored(double x)
{
    return std::round(x * 10000.0) / 10000.0;
}

} // namespace

ResultSet stockBalance(Database &db, BalanceFilter filter)
{
    // The group's own ID orders the groups: a product whose CLASSE is empty
    // or names a group that no longer exists has none and sorts first, all
    // of them under the one empty group name.
    const QString where = filter == BalanceFilter::WithStock ? u"where p.ESTGERAL > 0 "_s
        : filter == BalanceFilter::BelowMinimum ? u"where p.MINIMO > 0 and coalesce(p.ESTGERAL, 0) < p.MINIMO "_s
                                                : QString();
    return db.select(u"select p.ID, p.CODIGO, p.NOME, p.CLASSE, p.UNIDADE, "
                     "coalesce(p.VALOR, 0) as VALOR, coalesce(p.ESTGERAL, 0) as ESTGERAL, "
                     "coalesce(t.NOME, '') as NOMECLASSE, "
                     "coalesce(p.VALOR, 0) * coalesce(p.ESTGERAL, 0) as TOTAL, coalesce(p.MINIMO, 0) as MINIMO "
                     "from PRODUTOS p left join TIPOS t on t.ID = p.CLASSE "_s
                     + where + u"order by t.ID nulls first, p.ID"_s);
}

int productsBelowMinimum(Database &db)
{
    return variantInt(db.scalar(
        u"select count(*) from PRODUTOS where MINIMO > 0 and coalesce(ESTGERAL, 0) < MINIMO"_s));
}

ResultSet cardProduct(Database &db, int codigo)
{
    return db.select(u"select first 1 ID, CODIGO, NOME, UNIDADE, coalesce(VALOR, 0) as VALOR, "
                     "coalesce(ESTGERAL, 0) as ESTGERAL from PRODUTOS where CODIGO = :codigo order by ID"_s,
                     {{"codigo", codigo}});
}

StockCard stockCard(Database &db, int codigo, const QDate &first, const QDate &last)
{
    StockCard card;
    card.product = cardProduct(db, codigo);
    // The lines hold the code as plain decimal text ("12", never "0012").
    card.lines = db.select(u"select ID, CODIGO, DATA, HISTORICO, coalesce(ENTRADA, 0) as ENTRADA, "
                           "coalesce(SAIDA, 0) as SAIDA, VALOR, NFISCAL, CAIXA from ESTFIC "
                           "where CODIGO = :codigo and DATA between :primeiro and :ultimo order by DATA, ID"_s,
                           {{"codigo", QString::number(codigo)}, {"primeiro", first}, {"ultimo", last}});
    double entradas = 0.0;
    double saidas = 0.0;
    for (int r = 0; r < card.lines.rowCount(); ++r) {
        entradas += card.lines.number(r, u"ENTRADA"_s);
        saidas += card.lines.number(r, u"SAIDA"_s);
    }
    card.entradas = roundStored(entradas);
    card.saidas = roundStored(saidas);
    if (card.found())
        card.estoqueAtual = card.product.number(0, u"ESTGERAL"_s);
    return card;
}

StockCard stockCard(Database &db, const QString &typedCode, const QDate &first, const QDate &last)
{
    if (const std::optional<int> codigo = resolveProductCode(db, typedCode))
        return stockCard(db, *codigo, first, last);
    // No such product: the same columns, no rows, so the page still finds
    // every field it names (and shows it empty).
    StockCard card;
    card.product = ResultSet({u"ID"_s, u"CODIGO"_s, u"NOME"_s, u"UNIDADE"_s, u"VALOR"_s, u"ESTGERAL"_s}, {});
    card.lines = ResultSet({u"ID"_s, u"CODIGO"_s, u"DATA"_s, u"HISTORICO"_s, u"ENTRADA"_s, u"SAIDA"_s, u"VALOR"_s,
                            u"NFISCAL"_s, u"CAIXA"_s},
                           {});
    return card;
}

Period defaultCardPeriod(const QDate &today)
{
    return {today.addDays(-30), today};
}

} // namespace vellamar::stock
