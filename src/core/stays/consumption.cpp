#include "core/stays/consumption.h"

#include "core/app/logon.h"
#include "core/app/text.h"
#include "core/app/widths.h"
#include "core/stock/productsearch.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {
constexpr int LookUpLimit = 25; // the look-up list holds at most 25 products
}

std::optional<Product> findProduct(TLogon &logon, const QString &codeText)
{
    // A code typed by hand, or a barcode a scanner typed.
    const std::optional<int> codigo = stock::resolveProductCode(logon.db(), codeText);
    if (!codigo)
        return std::nullopt;
    SharedQuery &p = logon.query(u"Pesquisa"_s);
    const QString sql = u"select * from produtos where codigo = :codigo"_s;
    p.setStatement(sql);
    p.setResult(logon.db().select(sql, {{"codigo", *codigo}}));
    const ResultSet &rs = p.result();
    if (rs.isEmpty())
        return std::nullopt;
    Product prod;
    prod.codigo = rs.integer(0, u"CODIGO"_s);
    prod.nome = rs.text(0, u"NOME"_s);
    prod.valor = roundCents(rs.number(0, u"VALOR"_s));
    return prod;
}

ResultSet searchProducts(TLogon &logon, const QString &typed)
{
    // Answered from the in-memory catalogue: the same rows as the statement
    // "... WHERE NOME LIKE '%<text>%' order by nome", at every keystroke.
    SharedQuery &p = logon.query(u"Produtos"_s);
    p.setStatement(u"SELECT first 25 CODIGO, NOME, VALOR FROM PRODUTOS WHERE NOME LIKE :padrao order by nome"_s);
    p.setResult(stock::searchProductsByName(logon.db(), typed, LookUpLimit));
    return p.result();
}

QString consumptionEntryError()
{
    return u"Verifique, codigo, quantidade ou valor do produto"_s;
}

std::optional<ConsumptionEntry> parseConsumptionEntry(const QString &code, const QString &quant,
                                                      const QString &valor)
{
    ConsumptionEntry e;
    bool ok = false;
    e.codigo = trimCtl(code).toInt(&ok);
    if (!ok)
        return std::nullopt;
    e.quant = parseDecimalComma(quant, &ok);
    if (!ok || e.quant <= 0.0)
        return std::nullopt;
    e.valor = parseDecimalComma(valor, &ok);
    if (!ok || e.valor < 0.0)
        return std::nullopt;
    e.valor = roundCents(e.valor);
    return e;
}

void addConsumption(TLogon &logon, const QString &room, const QString &nome, const ConsumptionEntry &entry)
{
    logon.IncluirConsumo(room, nome.left(widths::NomeConsumo), QString::number(entry.codigo), entry.valor,
                         entry.quant);
}

ConsumptionList loadConsumption(TLogon &logon, const QString &room)
{
    ConsumptionList list;
    list.lines = logon.VerConsumo(room);
    list.total = TLogon::totalConsumo(list.lines);
    return list;
}

bool deleteConsumptionLine(TLogon &logon, int id)
{
    SharedQuery &a = logon.query(u"Atualiza"_s);
    const QString sql = u"delete from consumo where id = :id"_s;
    a.setStatement(sql);
    return logon.db().exec(sql, {{"id", id}}) > 0;
}

} // namespace vellamar::stays
