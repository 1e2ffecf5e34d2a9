// The agreement types (table TIPORESERVA): the partners under whose
// agreement a stay is booked (RESERVA.CONVENIO holds the type's ID), with
// the fee such a stay carries (TAXA, read by the agreement report).
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar::registries {

// TIPORESERVA: ID from the generator of the same name, "Descrição" upper
// case up to 40, "Contato" and "Telefone" upper case, "Observações" several
// lines, "Taxa" an amount; the grid by code; searched by name. A type that
// bookings still use is not deleted.
const TableSpec &agreementTypesTable();

} // namespace vellamar::registries
