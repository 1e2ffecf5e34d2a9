// The rows of the two stock reports, read apart from any rendering: the
// stock balance (every product, or those with stock, by group) and one
// product's stock card over a period. Read only; nothing is written.
#pragma once

#include "core/app/resultset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::stock {

// The templates and the names of the data sources they read.
inline const QString BalanceTemplate = QStringLiteral("BalancoEstoque.fr3");
inline const QString CardTemplate = QStringLiteral("FichaEstoque.fr3");
inline const QString ProductSource = QStringLiteral("QProd");   // balance rows; the card's product
inline const QString CardLinesSource = QStringLiteral("QFicha"); // the card's lines
inline const QString CompanySource = QStringLiteral("frxDBEmpresa");

enum class BalanceFilter {
    WithStock,   // "Somente com Estoque": ESTGERAL > 0
    AllProducts, // "Todos os Produtos"
    BelowMinimum, // "Abaixo do Mínimo": a minimum set (MINIMO > 0) and ESTGERAL under it
};

// The balance rows: ID, CODIGO, NOME, CLASSE, UNIDADE, VALOR, ESTGERAL,
// NOMECLASSE (the group's name; empty when the product has no group or its
// group is gone) and TOTAL = VALOR x ESTGERAL as the database computes it
// from the stored values. An empty price or stock reads as 0. Products
// without a (still existing) group come first, then group after group by
// the group's ID; within a group by product ID.
ResultSet stockBalance(Database &db, BalanceFilter filter);

// How many products are below their minimum (as BalanceFilter::BelowMinimum
// lists them), for the main window's strip.
int productsBelowMinimum(Database &db);

struct StockCard
{
    ResultSet product;         // the product's row (ID, CODIGO, NOME, UNIDADE, VALOR, ESTGERAL); none when unknown
    ResultSet lines;           // its stock-card lines in the period (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, ...)
    double entradas = 0.0;     // ENTRADA over the lines of the period
    double saidas = 0.0;       // SAIDA over the lines of the period
    double estoqueAtual = 0.0; // the product's ESTGERAL as stored, whatever the period

    bool found() const { return !product.isEmpty(); }
};

// The product's row as the card shows it (ID, CODIGO, NOME, UNIDADE, VALOR,
// ESTGERAL; empty price and stock read as 0); no row when no product has
// that code (the first by ID when several have).
ResultSet cardProduct(Database &db, int codigo);

// The card of the product with that code: its row, and its lines dated from
// first to last, both days included, by date (then by ID, the order they
// were written). Empty price, stock and quantities read as 0.
StockCard stockCard(Database &db, int codigo, const QDate &first, const QDate &last);

// The card for what the code field holds: the text is resolved to a product
// code (resolveProductCode: leading zeros and blanks around it do not
// matter), and both the product and its lines are looked up by that code,
// the lines holding it as plain decimal text. Text that is no product's
// code gives an empty card: no product and no lines.
StockCard stockCard(Database &db, const QString &typedCode, const QDate &first, const QDate &last);

// The period the card window starts with: 30 days before today, and today.
struct Period
{
    QDate first;
    QDate last;
};
Period defaultCardPeriod(const QDate &today);

} // namespace vellamar::stock
