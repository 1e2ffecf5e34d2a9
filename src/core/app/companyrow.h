// The house's one row in EMPRESA: its name and address, the open cash
// movement (CAIXA, DATA, HORA, VALOR) and the billing and printing
// settings. Every subsystem reads it through here.
#pragma once

#include "core/app/resultset.h"

namespace vellamar {

class Database;

// The company row as stored (select *): empty when the table has no row.
// Throws DbError.
ResultSet companyRow(Database &db);

// The number of the cash movement open now (EMPRESA.CAIXA); 0 when closed
// or when there is no company row. Throws DbError.
int openCashNumber(Database &db);

} // namespace vellamar
