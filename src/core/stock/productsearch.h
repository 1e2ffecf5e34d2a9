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

// The first `limit` products whose NOME contains the typed text (letters
// a-z raised; every character taken as itself, "%", "_" and quotes too), by
// name; columns CODIGO, NOME, VALOR. An empty text lists the first `limit`
// products by name.
ResultSet searchProductsByName(Database &db, const QString &typed, int limit);

// The product code a code field's text stands for: the text as an integer
// code (leading zeros dropped) when a product has that code; nullopt when
// none does.
std::optional<int> resolveProductCode(Database &db, const QString &typed);

} // namespace vellamar::stock
