// The suppliers (table FORNECEDOR). A product names its supplier in
// PRODUTOS.FORNECEDOR by the supplier's CODIGO, which is always its ID.
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar {
class Database;
}

namespace vellamar::registries {

class RecordStore;

// The look-up lists at most this many suppliers per search.
constexpr int kSupplierLookupLimit = 30;

// FORNECEDOR: ID from the generator of the same name (CODIGO written equal
// to it, no entry), the name and address fields upper case, e-mail lower
// case; the grid by code. Searched by name, the search listing CODIGO and
// CNPJ beside the name. A supplier that products still name is not deleted.
const TableSpec &suppliersTable();

// Makes a store write CODIGO equal to the ID of every new supplier.
void keepSupplierCode(RecordStore &store);

} // namespace vellamar::registries
