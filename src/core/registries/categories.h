// The room categories (table CATEGORIA): the two rates a stay is charged
// from. Rooms point at a category by its ID, so a category that rooms use
// is not deleted.
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar {
class Database;
}

namespace vellamar::registries {

// CATEGORIA: ID from the generator of the same name ("Codigo", shown only),
// "Descrição" upper case up to 40 characters, the base price and the
// additional price as amounts, the night price of the overnight rate
// ("Valor Pernoite", empty when the category sells no night); the grid by
// code. Referenced by
// QUARTOS.CATEGORIA ("apartamento(s)").
const TableSpec &categoriesTable();

// The captions of the two price entries, which follow the billing mode:
// per day when TIPOTAXA is 5, per hour otherwise.
struct PriceCaptions
{
    QString base;  // "Valor 1 diaria" / "Valor período mínimo (02h)"
    QString extra; // "Demais diarias" / "Demais horas"
};
// TIPOTAXA's value for billing by the day ("Diaria (24h)").
constexpr int kDailyTipoTaxa = 5;
PriceCaptions priceCaptions(int tipoTaxa);
// The captions for the house's current billing mode. Throws DbError.
PriceCaptions priceCaptions(Database &db);

} // namespace vellamar::registries
