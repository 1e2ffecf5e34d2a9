// The product groups (table TIPOS): a product names its group in
// PRODUTOS.CLASSE by the group's ID.
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar::registries {

// TIPOS: ID from the generator of the same name, "Codigo" shown only,
// "Descrição" upper case up to 20 characters; the grid by code. A group
// that products still use is not deleted.
const TableSpec &groupsTable();

} // namespace vellamar::registries
