// A product's initial stock count: one stock-card line "Estoque Inicial"
// and the product's general stock set to the count, written together.
#pragma once

#include "core/app/clock.h"

#include <QDate>
#include <QString>

namespace vellamar {
class Database;
}

namespace vellamar::stock {

// The count typed (decimal comma): what cannot be read as a number is 0;
// rounded to three decimals.
double parseInitialCount(const QString &typed);

// The caption a count's refusal names: "Estoque".
QString initialCountCaption();

// Writes, in one transaction, the line (ID from GEN_ID(ESTFIC,1), CODIGO as
// plain decimal text, DATA = date, HISTORICO "Estoque Inicial", ENTRADA =
// count rounded to three decimals) and ESTGERAL = count on the product.
// A count below 0 or above MaxQuantity (numberbounds.h), or a product
// that is no longer there, is a Refusal (nothing written);
// database failures are DbError. An update conflict with another
// workstation is retried from a fresh snapshot a few times first.
void recordInitialCount(Database &db, int code, double count, const QDate &date = clock::today());

} // namespace vellamar::stock
