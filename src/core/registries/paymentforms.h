// The payment forms offered when an account is closed (table FORMAPAGA).
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar::registries {

// The closing window lists a form as its number with two digits and reads
// the number back from them, so a form's ID stays within 1 to 99.
constexpr int kMaxPaymentFormId = 99;

// FORMAPAGA: ID from the generator of the same name, "Codigo" shown only,
// "Descrição" upper case up to 40 characters, DINHEIRO 1 for the forms whose
// receipts go into the drawer (when no form is marked, the one named
// DINHEIRO is); the grid by code.
const TableSpec &paymentFormsTable();

} // namespace vellamar::registries
