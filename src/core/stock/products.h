// The products (table PRODUTOS): the registry's description, the unit list,
// the group and supplier lists, the count shown under the entries, and the
// rules a product is written and deleted by.
//
// A product's code is drawn from the generator PRODUTOS when the operator
// starts a new one and becomes both its ID and its CODIGO; the row itself is
// written only when it is saved with a name, so no nameless row is ever left
// for anyone to clean up.
#pragma once

#include "core/app/resultset.h"
#include "core/registries/tablespec.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::registries {
class RecordStore;
}

namespace vellamar::stock {

// The history that marks a product's initial-count lines on its stock card.
inline constexpr const char16_t *kInitialCountHistory = u"Estoque Inicial";

// PRODUTOS keyed by ID (given by the caller, see drawProductCode), listed
// by code: CODIGO (shown, never typed), NOME (upper case, 40), CLASSE,
// UNIDADE (2), FORNECEDOR, CUSTO and VALOR (money), MEDIO and ESTGERAL
// (shown only, changed by the stock postings), CODBARRA (16), MINIMO (the
// stock below which the product is told short; never negative). The grid
// lists CODIGO, NOME, UND, CUSTO, VALOR.
const registries::TableSpec &productsTable();

// Draws the next product code from the generator PRODUTOS (one value used
// per call, whether or not the product is saved).
int drawProductCode(Database &db);

// The code as the window shows it: six digits with leading zeros.
QString productCodeText(qint64 code);

// The units offered, in order: "UN-Unidade" … "PA-Par".
const QStringList &unitChoices();
// The code stored for what the unit list holds: the text in front of the
// hyphen, trimmed and raised ("un-unidade" -> "UN", "CX" -> "CX"); a longer
// typed code is kept as typed for the store to refuse.
QString unitCode(const QString &listText);
// The list entry that shows a stored code ("UN" -> "UN-Unidade"); the code
// itself when it is not one of the list.
QString unitChoiceFor(const QString &code);

// The refusal of a unit that is not one of the list's (typed freely, as
// "BEB"), empty when it is one or is the unit the product already had
// (older data keeps its unit); blank is left to the required-field check.
QString unitRefusal(const QString &typed, const QString &stored);

// Groups (ID, NOME) and suppliers (CODIGO, NOME), by name: what the lists
// offer and the value each stores.
ResultSet productGroups(Database &db);
ResultSet productSuppliers(Database &db);

// How many products there are, and the label that shows it:
// "Total Itens : 00012" (at least five digits).
int countProducts(Database &db);
QString productCountCaption(int count);

// Whether the product has any line on its stock card.
bool hasStockCard(Database &db, int code);

// The column a product cannot be saved without, when it is blank in values
// ("NOME" before "VALOR"); nullopt when both are there. Columns absent from
// values (an update that does not touch them) are not asked for.
std::optional<QString> missingProductField(const registries::Record &values, bool isNew);
// "Obrigatório informar o Nome do produto" / "… o Valor do produto".
QString missingProductMessage(const QString &column);

// Makes a store over productsTable() keep the product rules:
// - a new product needs a name and a price (Refusal with the messages
//   above); its CODIGO is its ID; an update never changes CODIGO;
// - a product with stock-card lines other than its initial count is not
//   deleted (Refusal), nor one charged to a room's open consumption; one
//   with only initial-count lines goes with them, in the delete's
//   transaction. The product row is locked first, so a posting of another
//   workstation cannot slip in between the check and the delete.
void keepProductRules(registries::RecordStore &store);

} // namespace vellamar::stock
