// Finding products as the operator types: by name for the look-up lists,
// and by what a code field receives (a product code typed by hand, or a
// barcode a scanner types followed by Enter).
#pragma once

#include "core/app/resultset.h"

#include <QString>
#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stock {

// The first `limit` products whose NOME contains the typed text, both
// upper-cased whole (so "água" finds "ÁGUA", and a name stored as "áGUA"
// too; every character taken as itself, "%", "_" and quotes too), by
// name; columns CODIGO, NOME, VALOR. An empty text lists the first `limit`
// products by name. The rows and their order are those of
//   select first N CODIGO, NOME, VALOR from PRODUTOS
//   where upper(NOME) like '%<TEXT>%' escape '\' order by NOME, CODIGO
// answered from this connection's in-memory catalogue (catalogue.h), which
// one cheap statement checks for committed product changes first. Inside
// an open Transaction the statement itself runs (the catalogue only holds
// committed rows).
ResultSet searchProductsByName(Database &db, const QString &typed, int limit);

// The same rows from the statement itself (tests and benchmarks compare
// the two).
ResultSet searchProductsByNameSql(Database &db, const QString &typed, int limit);

// The product code a code field's text stands for, trimmed: the text as an
// integer code (leading zeros dropped) when a product has that code;
// otherwise the code of the product whose CODBARRA is the text (a scanned
// barcode; the lowest code when several share it); nullopt when neither.
std::optional<int> resolveProductCode(Database &db, const QString &typed);

// Tells this connection's catalogue that products were just written, so
// its next search reads them without waiting for the change mark. Product
// writers call it after their commit. Other workstations need no call: the
// trigger on PRODUTOS marks every committed change for them.
void productsChanged(Database &db);

} // namespace vellamar::stock
