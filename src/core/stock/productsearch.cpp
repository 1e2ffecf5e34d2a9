#include "core/stock/productsearch.h"

#include "core/app/database.h"
#include "core/app/text.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {
// "%" and "_" typed are themselves: escaped for LIKE with "\".
QString likeContaining(const QString &typed)
{
    QString t = upperAZ(typed);
    t.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    return u"%"_s + t + u"%"_s;
}
} // namespace

ResultSet searchProductsByName(Database &db, const QString &typed, int limit)
{
    return db.select(u"select first %1 CODIGO, NOME, VALOR from PRODUTOS where NOME like :padrao escape '\\' "
                     "order by NOME"_s.arg(qMax(0, limit)),
                     {{"padrao", likeContaining(typed)}});
}

std::optional<int> resolveProductCode(Database &db, const QString &typed)
{
    bool ok = false;
    const int code = trimCtl(typed).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const ResultSet rs = db.select(u"select first 1 CODIGO from PRODUTOS where CODIGO = :codigo"_s, {{"codigo", code}});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.integer(0, u"CODIGO"_s);
}

} // namespace vellamar::stock
