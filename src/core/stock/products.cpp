/*
 * Describes the PRODUTOS table to the generic record store, offers the unit list and small
 * lookups, and installs the product rules that the store runs before each write and delete.
 * productsTable is built once and shared. Its generator is cleared, so the store does not number
 * rows itself: drawProductCode takes a code from the PRODUTOS generator, and the before-write hook
 * stores the key it receives as CODIGO on insert. The before-remove hook locks the product row,
 * refuses while stock movements or unclosed consumption refer to the code, and otherwise removes
 * the remaining stock-card lines.
 */
#include "core/stock/products.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/registries/recordstore.h"

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Field;
using vellamar::registries::FieldKind;
using vellamar::registries::Record;

namespace vellamar::stock {

const registries::TableSpec &productsTable()
{
    // The lambda runs once, on first use; every later call returns the same spec.
    static const registries::TableSpec tableSpec = [] {
        using namespace registries;
        TableSpec t = keyedTable(u"PRODUTOS"_s);
        // The code is drawn when a new product is started, not when it is
        // written: the window hands it over with the values.
        t.generator.clear();
        // When two rows share a code, ID keeps their order stable.
        t.order = u"CODIGO, ID"_s;

        Field codigo = makeField(u"CODIGO"_s, u"Codigo"_s, FieldKind::Integer);
        codigo.readOnly = true;
        codigo.gridTitle = u"CODIGO"_s;
        Field nome = nameField(u"Nome Produto (*)"_s, 40, u"NOME"_s);
        nome.required = false; // asked for by the product rules, with their own message
        Field classe = makeField(u"CLASSE"_s, u"Grupo/Familia"_s, FieldKind::Integer, u"DBLookupComboBox1"_s);
        Field unidade = textField(u"UNIDADE"_s, u"Unidade (*)"_s, 2, u"DBComboBox1"_s);
        unidade.gridTitle = u"UND"_s;
        Field fornecedor = makeField(u"FORNECEDOR"_s, u"Fornec"_s, FieldKind::Integer, u"DBLookupComboBox2"_s);
        Field custo = moneyField(u"CUSTO"_s, u"Custo (*)"_s, u"CUSTO"_s, u"DBEdit3"_s);
        Field valor = moneyField(u"VALOR"_s, u"Vlr Avista (*)"_s, u"VALOR"_s, u"DBEdit4"_s);
        Field medio = makeField(u"MEDIO"_s, u"Custo Medio"_s, FieldKind::Money);
        medio.readOnly = true;
        Field estgeral = makeField(u"ESTGERAL"_s, u"Estoque Atual"_s, FieldKind::Real);
        estgeral.readOnly = true;
        Field codbarra = textField(u"CODBARRA"_s, u"Cód. Barras"_s, 16, u"DBEdit7"_s);
        // Below this the product is told short of stock (empty or 0: never).
        Field minimo = makeField(u"MINIMO"_s, u"Estoque Mínimo"_s, FieldKind::Real, u"EditMinimo"_s);
        t.fields = {codigo, nome, classe, unidade, fornecedor, custo, valor, medio, estgeral, codbarra, minimo};
        // Each entry pairs a column with the table and column it must exist in, plus a text naming
        // the choice.
        t.refersTo = {{u"CLASSE"_s, u"TIPOS"_s, u"ID"_s, u"O grupo escolhido"_s},
                      {u"FORNECEDOR"_s, u"FORNECEDOR"_s, u"CODIGO"_s, u"O fornecedor escolhido"_s}};
        return t;
    }();
    return tableSpec;
}

int drawProductCode(Database &db)
{
    // GEN_ID advances the generator outside the transaction, so a code drawn for a product that is
    // never saved is lost and leaves a gap.
    return variantInt(db.scalar(u"SELECT GEN_ID(PRODUTOS, 1) FROM RDB$DATABASE"_s));
}

QString productCodeText(qint64 code)
{
    // Pads to at least six digits, so 42 gives "000042"; longer codes stay whole.
    return u"%1"_s.arg(code, 6, 10, QChar(u'0'));
}

const QStringList &unitChoices()
{
    static const QStringList units{u"UN-Unidade"_s, u"LT-Litro"_s,  u"DS-Dose"_s,    u"KG-Quilo"_s,
                                   u"CX-Caixa"_s,   u"MT-Metro"_s,  u"CR-Cartela"_s, u"PA-Par"_s};
    return units;
}

// Keeps the text before the first hyphen, trims it and applies upperAZ, so "KG-Quilo" becomes
// "KG".
QString unitCode(const QString &listText)
{
    QString t = listText;
    const qsizetype hyphen = t.indexOf(u'-');
    if (hyphen >= 0)
        t.truncate(hyphen);
    return upperAZ(trimCtl(t));
}

// A blank code gives an empty choice, and a code not in the list comes back as the bare code so it
// can still be shown.
QString unitChoiceFor(const QString &code)
{
    const QString c = unitCode(code);
    if (c.isEmpty())
        return {};
    for (const QString &u : unitChoices()) {
        if (unitCode(u) == c)
            return u;
    }
    return c;
}

// An empty result means the unit is accepted. A blank entry, or one equal to the stored unit,
// passes even when it is not in the list, so editing a product that keeps an older unit is not
// blocked.
QString unitRefusal(const QString &typed, const QString &stored)
{
    const QString code = unitCode(typed);
    if (code.isEmpty() || code == unitCode(stored))
        return {};
    QStringList codes;
    for (const QString &u : unitChoices()) {
        if (unitCode(u) == code)
            return {};
        codes << unitCode(u);
    }
    return u"\"%1\" não é uma unidade da lista: escolha uma delas (%2). Nada foi gravado."_s.arg(
        trimCtl(typed), codes.join(u", "_s));
}

ResultSet productGroups(Database &db)
{
    return db.select(u"SELECT ID, NOME FROM TIPOS ORDER BY NOME, ID"_s);
}

ResultSet productSuppliers(Database &db)
{
    return db.select(u"SELECT CODIGO, NOME FROM FORNECEDOR WHERE CODIGO IS NOT NULL ORDER BY NOME, CODIGO"_s);
}

int countProducts(Database &db)
{
    return variantInt(db.scalar(u"SELECT COUNT(*) FROM PRODUTOS"_s));
}

QString productCountCaption(int count)
{
    // Pads to five digits: 42 gives "Total Itens : 00042".
    return u"Total Itens : "_s + u"%1"_s.arg(count, 5, 10, QChar(u'0'));
}

bool hasStockCard(Database &db, int code)
{
    // ESTFIC.CODIGO is compared as decimal text, the same form postings write.
    return !db.select(u"SELECT FIRST 1 1 AS LINHA FROM ESTFIC WHERE CODIGO = :codigo"_s,
                      {{"codigo", QString::number(code)}})
                .isEmpty();
}

std::optional<QString> missingProductField(const Record &values, bool isNew)
{
    // On an update only the columns being written are checked; a new record needs both. NOME is
    // reported before VALOR.
    for (const QString &column : {u"NOME"_s, u"VALOR"_s}) {
        if (!isNew && !values.contains(column))
            continue;
        const QVariant v = values.value(column);
        // Text that is blank after trimCtl counts as missing, so a name made only of spaces is
        // refused.
        if (!v.isValid() || v.isNull() || trimCtl(variantText(v)).isEmpty())
            return column;
    }
    return std::nullopt;
}

QString missingProductMessage(const QString &column)
{
    return column == u"NOME"_s ? u"Obrigatório informar o Nome do produto"_s
                               : u"Obrigatório informar o Valor do produto"_s;
}

void keepProductRules(registries::RecordStore &store)
{
    store.setBeforeWrite([](Database &, Record &values, const QVariant &key, bool isNew) {
        if (const auto missing = missingProductField(values, isNew))
            throw Refusal(missingProductMessage(*missing));
        // Only a negative minimum is refused; null or 0 is kept and means no warning.
        if (const QVariant minimo = values.value(u"MINIMO"_s); !minimo.isNull() && minimo.toDouble() < 0)
            throw Refusal(u"O estoque mínimo não pode ser negativo. Deixe em branco ou 0 para não avisar."_s);
        if (isNew) {
            // The key given for a new record becomes its CODIGO.
            values.insert(u"CODIGO"_s, key);
            // A new product's average cost starts at its purchase cost.
            if (values.value(u"MEDIO"_s).isNull() && !values.value(u"CUSTO"_s).isNull())
                values.insert(u"MEDIO"_s, values.value(u"CUSTO"_s));
        }
        else
            values.remove(u"CODIGO"_s); // a product keeps its code
    });
    store.setBeforeRemove([](Database &db, const QVariant &key) {
        // The row is locked before anything is counted: a posting or a
        // closing of another workstation updates it too, so it either waits
        // for this delete or makes it fail, never slips in between.
        const ResultSet product = db.select(u"SELECT CODIGO FROM PRODUTOS WHERE ID = :id WITH LOCK"_s, {{"id", key}});
        if (product.isEmpty())
            return; // already gone: the store's delete says so
        const QString code = QString::number(product.integer(0, u"CODIGO"_s));
        // IS DISTINCT FROM also counts lines whose HISTORICO is null as movements; only
        // initial-count lines are excluded.
        const int moves = variantInt(db.scalar(
            u"SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :codigo AND HISTORICO IS DISTINCT FROM :inicial"_s,
            {{"codigo", code}, {"inicial", QString::fromUtf16(kInitialCountHistory)}}));
        if (moves > 0)
            throw Refusal(u"Este produto tem movimentação de estoque (%1 lançamento(s) além do estoque inicial) "
                          "e não pode ser excluído."_s.arg(moves));
        // Consumption rows with this code block the delete just as movements do.
        const int charged = variantInt(
            db.scalar(u"SELECT COUNT(*) FROM CONSUMO WHERE CODIGO = :codigo"_s, {{"codigo", code}}));
        if (charged > 0)
            throw Refusal(u"Este produto está lançado no consumo de um apartamento ainda não fechado "
                          "e não pode ser excluído."_s);
        // With no other movements found under the lock, only initial-count lines are left to
        // remove here.
        db.exec(u"DELETE FROM ESTFIC WHERE CODIGO = :codigo"_s, {{"codigo", code}});
    });
}

} // namespace vellamar::stock
