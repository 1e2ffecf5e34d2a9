#include "core/stock/productsearch.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stock/catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {

constexpr int BarcodeWidth = 16; // PRODUTOS.CODBARRA

} // namespace

ResultSet searchProductsByNameSql(Database &db, const QString &typed, int limit)
{
    // Upper-cased whole and accents aside, as the catalogue compares.
    return db.select(u"select first %1 CODIGO, NOME, VALOR from PRODUTOS where %2 like :padrao escape '\\' "
                     "order by NOME, CODIGO"_s.arg(qMax(0, limit)).arg(searchColumn(u"NOME"_s)),
                     {{"padrao", likeContaining(typed)}});
}

ResultSet searchProductsByName(Database &db, const QString &typed, int limit)
{
    if (db.inTransaction())
        return searchProductsByNameSql(db, typed, limit);
    const Catalogue *catalogue = nullptr;
    try {
        catalogue = &catalogueFor(db);
    } catch (const DbError &) {
        // A database without the change marks (an upgrade that could not
        // add them) still gets its answer, from the statement.
        dropCatalogue(db);
        return searchProductsByNameSql(db, typed, limit);
    }
    return catalogue->search(searchFolded(typed), limit);
}

std::optional<int> resolveProductCode(Database &db, const QString &typed)
{
    const QString text = trimCtl(typed);
    if (text.isEmpty())
        return std::nullopt;
    // A code typed by hand comes first: a barcode that reads as a number
    // only counts when no product has that code.
    bool ok = false;
    const int code = text.toInt(&ok);
    if (ok) {
        const ResultSet rs =
            db.select(u"select first 1 CODIGO from PRODUTOS where CODIGO = :codigo"_s, {{"codigo", code}});
        if (!rs.isEmpty())
            return rs.integer(0, u"CODIGO"_s);
    }
    if (text.size() > BarcodeWidth)
        return std::nullopt; // longer than any stored barcode
    const ResultSet rs = db.select(
        u"select first 1 CODIGO from PRODUTOS where CODBARRA = :barra order by CODIGO"_s, {{"barra", text}});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.integer(0, u"CODIGO"_s);
}

void productsChanged(Database &db)
{
    dropCatalogue(db);
}

} // namespace vellamar::stock
