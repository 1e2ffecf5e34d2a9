#include "core/stock/initialcount.h"

#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/resultset.h"
#include "core/app/text.h"
#include "core/stock/products.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {

double roundThousandths(double x)
{
    return std::round(x * 1000.0) / 1000.0;
}

void recordOnce(Database &db, int code, double count, const QDate &date)
{
    Transaction tx(db);
    // The product row first, locked: the stock it gets is this count.
    if (db.select(u"SELECT ID FROM PRODUTOS WHERE CODIGO = :codigo WITH LOCK"_s, {{"codigo", code}}).isEmpty())
        throw Refusal(u"O produto %1 não existe mais (foi excluído em outro terminal). "
                      "O estoque inicial não foi gravado."_s.arg(productCodeText(code)));
    const QVariant id = db.scalar(u"SELECT GEN_ID(ESTFIC, 1) FROM RDB$DATABASE"_s);
    db.exec(u"INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) "
            "VALUES (:id, :codigo, :data, :historico, :entrada)"_s,
            {{"id", id},
             {"codigo", QString::number(code)},
             {"data", date},
             {"historico", QString::fromUtf16(kInitialCountHistory)},
             {"entrada", count}});
    db.exec(u"UPDATE PRODUTOS SET ESTGERAL = :estoque WHERE CODIGO = :codigo"_s,
            {{"estoque", count}, {"codigo", code}});
    tx.commit();
}

} // namespace

QString initialCountCaption()
{
    return u"Estoque"_s;
}

double parseInitialCount(const QString &typed)
{
    bool ok = false;
    const double x = parseDecimalComma(trimCtl(typed), &ok);
    if (!ok || std::isnan(x))
        return 0.0; // too large stays so, for the bounds
    return roundThousandths(x);
}

void recordInitialCount(Database &db, int code, double count, const QDate &date)
{
    const double q = roundThousandths(std::isnan(count) ? 0.0 : count);
    checkQuantity(q, initialCountCaption(), ZeroQuantity::Allowed);
    // A lock held by another workstation ends in an update conflict once it
    // commits; a fresh snapshot then sees its work and this count is set
    // over it.
    retryOnConflict(db, [&] { recordOnce(db, code, q, date); });
}

} // namespace vellamar::stock
