// Consumption charged to an occupied room: finding products, checking what
// the operator typed, writing, listing, totalling and removing lines.
#pragma once

#include "core/app/resultset.h"

#include <QString>
#include <optional>

namespace vellamar {
class TLogon;
}

namespace vellamar::stays {

struct Product
{
    int codigo = 0;
    QString nome;
    double valor = 0.0; // sale price, rounded to cents as charged
};

// The product a code field's text stands for: a code typed by hand, or a
// scanned barcode (stock::resolveProductCode); nullopt when neither finds
// one.
std::optional<Product> findProduct(TLogon &logon, const QString &codeText);

// The look-up list: at most 25 products whose NOME contains the typed text
// (letters a-z raised; "%" and "_" are themselves), by name; columns
// CODIGO, NOME, VALOR (stock::searchProductsByName).
ResultSet searchProducts(TLogon &logon, const QString &typed);

// What the entry window confirms.
struct ConsumptionEntry
{
    int codigo = 0;
    double quant = 0.0;
    double valor = 0.0;
};

// The message for any entry that cannot be written.
QString consumptionEntryError();

// Reads the code, quantity and unit price as typed (decimal comma only;
// "1.5" is not a number here). nullopt when any is not valid or the
// quantity is not above zero.
std::optional<ConsumptionEntry> parseConsumptionEntry(const QString &code, const QString &quant,
                                                      const QString &valor);

// Charges one line to the room. The name is cut to what the line keeps.
void addConsumption(TLogon &logon, const QString &room, const QString &nome,
                    const ConsumptionEntry &entry);

// The room's lines (ID, CODIGO, QUARTO, QUANT, VALOR, NOME, TOTAL) and
// their sum, in cents.
struct ConsumptionList
{
    ResultSet lines;
    double total = 0.0;
};
ConsumptionList loadConsumption(TLogon &logon, const QString &room);

// Removes one line; false when it was already gone.
bool deleteConsumptionLine(TLogon &logon, int id);

} // namespace vellamar::stays
