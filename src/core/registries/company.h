// The house's own identification in the one row of EMPRESA (the same row
// holds the billing and printing settings and the cash number, which are
// not touched here).
#pragma once

#include "core/registries/tablespec.h"

namespace vellamar {
class Database;
}

namespace vellamar::registries {

// EMPRESA as a single-row table: "Empresa", "Endereço", "Cidade",
// "Estado", "CNPJ" and "I Estadual", all upper case.
const TableSpec &companyTable();

// The columns only a full-access operator may change here.
const QStringList &companyIdentityColumns();

// The identification as stored; every column empty when the row is missing.
Record readCompany(Database &db);

// Writes the values given (columns of companyTable()). A value too long
// for its column, or a database without its EMPRESA row, is a Refusal;
// other failures a DbError.
void saveCompany(Database &db, const Record &values);

} // namespace vellamar::registries
