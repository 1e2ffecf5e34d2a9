/*
 * Implements a stay's consumption lines: product look-up, parsing of the operator's typed entry,
 * and the reads and writes of a room's CONSUMO rows. Each write runs in its own Transaction inside
 * retryOnConflict. When the write belongs to a stay, it first calls holdStay, which reads the
 * room's QUARTOS row with a lock and compares state, entry date, entry time and note with the
 * StayKey that currentStay gave the window. Listing appends a TOTAL column per line, and
 * consumptionTotal rounds their sum once into Money.
 */
#include "core/stays/consumption.h"

#include "core/access/activitylog.h"
#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/app/widths.h"
#include "core/stays/roomstate.h"
#include "core/stock/productsearch.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {

constexpr int LookUpLimit = 25; // the look-up list holds at most 25 products

// Drops milliseconds so a time read from INICIAHORA compares equal to a StayKey's whole-second
// time. A null column gives an invalid QTime, as dateOf gives an invalid QDate, so a room with no
// entry moment still matches a key that recorded none.
QTime wholeSeconds(const QVariant &t)
{
    if (t.isNull())
        return {};
    const QTime time = t.toTime();
    return QTime(time.hour(), time.minute(), time.second());
}

QDate dateOf(const QVariant &d)
{
    return d.isNull() ? QDate() : d.toDate();
}

// The room's row: its state and the stay it holds.
ResultSet readStay(Database &db, const QString &room, bool lock)
{
    // The lock clause is added only for holdStay and removeLeftoverConsumption, where the row
    // stays locked until their transaction ends; currentStay and leftoverConsumption read without
    // it.
    const QString sql =
        u"select BLOQUEADO, INICIADATA, INICIAHORA, NOTA from QUARTOS where CODIGO = :codigo"_s;
    return db.select(lock ? sql + u" with lock"_s : sql, {{"codigo", room}});
}

QString stayGone(const QString &room)
{
    return u"O apartamento %1 não está mais com esta estadia: a conta foi fechada, a estadia foi trocada de "
           "apartamento ou o quarto foi liberado em outro terminal. Nada foi gravado."_s.arg(room);
}

} // namespace

std::optional<Product> findProduct(Database &db, const QString &codeText)
{
    // A code typed by hand, or a barcode a scanner typed.
    const std::optional<int> codigo = stock::resolveProductCode(db, codeText);
    if (!codigo)
        return std::nullopt;
    const ResultSet rs = db.select(u"select CODIGO, NOME, VALOR from PRODUTOS where CODIGO = :codigo"_s,
                                   {{"codigo", *codigo}});
    if (rs.isEmpty())
        return std::nullopt;
    Product prod;
    prod.codigo = rs.integer(0, u"CODIGO"_s);
    prod.nome = rs.text(0, u"NOME"_s);
    prod.valor = Money::fromVariant(rs.value(0, u"VALOR"_s));
    return prod;
}

ResultSet searchProducts(Database &db, const QString &typed)
{
    // Answered from the in-memory catalogue: the same rows as the statement,
    // at every keystroke.
    return stock::searchProductsByName(db, typed, LookUpLimit);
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
    // Any integer is accepted as the code here; whether a product has it is checked by
    // addConsumption's locked read. Only the code goes through trimCtl.
    e.codigo = trimCtl(code).toInt(&ok);
    if (!ok)
        return std::nullopt;
    e.quant = parseDecimalComma(quant, &ok);
    if (!ok || e.quant <= 0.0)
        return std::nullopt;
    const double price = parseDecimalComma(valor, &ok);
    if (!ok || price < 0.0)
        return std::nullopt;
    // A price far past the bound (up to what a double holds, more than
    // cents can count) is kept one cent over it, so addConsumption refuses
    // it with the bound's message; nearer, it is rounded and checked there.
    e.valor = price > 2 * MaxAmount ? Money::fromReais(MaxAmount) + Money::fromCents(1)
                                    : Money::fromReais(price);
    return e;
}

// An unlocked read: the key it returns is kept by the window and compared again under the lock by
// holdStay before any write.
std::optional<StayKey> currentStay(Database &db, const QString &room)
{
    const ResultSet rs = readStay(db, room, false);
    if (rs.isEmpty() || roomState(rs.value(0, u"BLOQUEADO"_s)) != Ocupado)
        return std::nullopt;
    return StayKey{room, dateOf(rs.value(0, u"INICIADATA"_s)), wholeSeconds(rs.value(0, u"INICIAHORA"_s)),
                   rs.integer(0, u"NOTA"_s)};
}

void holdStay(Database &db, const StayKey &stay)
{
    const ResultSet rs = readStay(db, stay.room, true);
    if (rs.isEmpty())
        throw StayGone(
            u"Apartamento %1 não encontrado no cadastro de quartos. Nada foi gravado."_s.arg(stay.room));
    // A note number drawn after the window read the room (the coupon
    // printed on another workstation) is still this stay's.
    const int nota = rs.integer(0, u"NOTA"_s);
    // All four must hold, the note only when the key has one. Example: a key for room 0005 entered
    // at 14:05:00 with note 0 still matches after note 12 is drawn, but a key with note 12 against
    // a row with note 13 at the same moment is another stay.
    const bool same = roomState(rs.value(0, u"BLOQUEADO"_s)) == Ocupado &&
                      dateOf(rs.value(0, u"INICIADATA"_s)) == stay.entryDate &&
                      wholeSeconds(rs.value(0, u"INICIAHORA"_s)) == stay.entryTime &&
                      (stay.nota == 0 || nota == stay.nota);
    if (!same)
        throw StayGone(stayGone(stay.room));
}

void addConsumption(Database &db, const StayKey &stay, const QString &nome, const ConsumptionEntry &entry)
{
    // Bounds are checked before the transaction opens, so an out-of-range entry writes nothing and
    // takes no lock.
    checkQuantity(entry.quant, u"Quantidade"_s);
    checkAmount(entry.valor.reais(), u"Valor"_s);
    // Each attempt opens its own Transaction and takes the room's row before the product's, the
    // order every writer here uses.
    retryOnConflict(db, [&] {
        Transaction tx(db);
        holdStay(db, stay);
        // The product is locked too: deleting it waits for this line, and
        // then finds it charged (and is refused), or this line waits for
        // the deletion and finds the product gone.
        const ResultSet product = db.select(u"select CODIGO from PRODUTOS where CODIGO = :codigo with lock"_s,
                                            {{"codigo", entry.codigo}});
        if (product.isEmpty())
            throw Refusal(u"O produto %1 não está mais cadastrado (excluído em outro terminal). "
                          "Nada foi gravado."_s.arg(entry.codigo));
        // CODIGO is written as text, and lowStockNotice matches it the same way, while the product
        // was read by the integer. The ID comes from the CONSUMO generator, so loadConsumption's
        // order by ID is the order in which lines were charged.
        db.exec(u"insert into CONSUMO (ID, QUARTO, CODIGO, QUANT, VALOR, NOME) "
                "values (GEN_ID(CONSUMO, 1), :quarto, :codigo, :quant, :valor, :nome)"_s,
                {{"quarto", stay.room},
                 {"codigo", QString::number(entry.codigo)},
                 {"quant", entry.quant},
                 {"valor", entry.valor.toVariant()},
                 {"nome", nome.left(widths::NomeConsumo)}});
        ActivityLog::write(db, consumptionLogLine(stay.room, entry.quant, nome, false));
        tx.commit();
    });
}

QString lowStockNotice(Database &db, int codigo)
{
    // VENDIDO sums the product's lines in every room and FICHA counts its stock-card rows; a
    // product with no stock-card row gets no notice at all.
    const ResultSet rs = db.select(
        u"select p.NOME, p.ESTGERAL, "
        "(select sum(c.QUANT) from CONSUMO c where c.CODIGO = :texto) as VENDIDO, "
        "(select count(*) from ESTFIC e where e.CODIGO = :texto) as FICHA "
        "from PRODUTOS p where p.CODIGO = :codigo"_s,
        {{"codigo", codigo}, {"texto", QString::number(codigo)}});
    if (rs.isEmpty() || rs.integer(0, u"FICHA"_s) == 0)
        return {}; // a service, or a product whose stock is not kept
    // Example: ESTGERAL 10 with 11 charged gives -1 and a notice; exactly 0 gives none, the tiny
    // tolerance absorbing rounding of fractional quantities.
    const double left = rs.number(0, u"ESTGERAL"_s) - rs.number(0, u"VENDIDO"_s);
    if (left >= -1e-9)
        return {};
    return u"Atenção: o estoque de %1 fica em %2 com esta venda (a venda foi lançada). Confira o estoque ou "
           "lance a entrada."_s.arg(trimCtl(rs.text(0, u"NOME"_s)), quantityText(left));
}

// The cut applies to the whole line: for room 0005 and quantity 2 the prefix takes 13 characters,
// leaving 27 for the name.
QString consumptionLogLine(const QString &room, double quant, const QString &nome, bool removed)
{
    return u"CONS %1 %2%3 %4"_s.arg(room, removed ? u"-"_s : u"+"_s, quantityText(quant), nome).left(40);
}

Money consumptionTotal(const ResultSet &lines)
{
    // The lines' exact products added, then rounded once: three lines of
    // 0,333 are 1,00, as the coupon has always printed them.
    double sum = 0.0;
    for (int r = 0; r < lines.rowCount(); ++r)
        sum += lines.number(r, u"TOTAL"_s);
    return Money::fromReais(sum);
}

ConsumptionList loadConsumption(Database &db, const QString &room)
{
    const ResultSet raw = db.select(
        u"select ID, CODIGO, QUARTO, QUANT, VALOR, NOME from CONSUMO where QUARTO = :quarto order by ID"_s,
        {{"quarto", room}});
    // TOTAL = QUANT x VALOR, computed as it is read.
    QStringList cols = raw.columns();
    cols << u"TOTAL"_s;
    QVector<QVector<QVariant>> rows;
    rows.reserve(raw.rowCount());
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVector<QVariant> row = raw.row(r);
        // TOTAL is the unrounded double product, appended after the selected columns;
        // consumptionTotal and leftoverQuestion read it by name.
        row << QVariant(raw.number(r, u"QUANT"_s) * raw.number(r, u"VALOR"_s));
        rows << row;
    }
    ConsumptionList list;
    list.lines = ResultSet(cols, rows);
    list.total = consumptionTotal(list.lines);
    return list;
}

bool deleteConsumptionLine(Database &db, const StayKey &stay, int id)
{
    return retryOnConflict(db, [&] {
        Transaction tx(db);
        holdStay(db, stay);
        // Quantity and name are read before the delete only for the log. Matching QUARTO as well
        // keeps an ID of another room from being removed under this stay.
        const ResultSet line = db.select(u"select QUANT, NOME from CONSUMO where ID = :id and QUARTO = :quarto"_s,
                                         {{"id", id}, {"quarto", stay.room}});
        const int n = db.exec(u"delete from CONSUMO where ID = :id and QUARTO = :quarto"_s,
                              {{"id", id}, {"quarto", stay.room}});
        // A line already gone logs nothing and returns false, without a refusal.
        if (n > 0 && !line.isEmpty())
            ActivityLog::write(db, consumptionLogLine(stay.room, line.number(0, u"QUANT"_s), line.text(0, u"NOME"_s), true));
        tx.commit();
        return n > 0;
    });
}

ConsumptionList leftoverConsumption(Database &db, const QString &room)
{
    const ResultSet rs = readStay(db, room, false);
    // Only an occupied room's lines belong to its stay; in any other state, or with no room row,
    // the room's lines are leftovers.
    if (!rs.isEmpty() && roomState(rs.value(0, u"BLOQUEADO"_s)) == Ocupado)
        return {};
    return loadConsumption(db, room);
}

QString leftoverQuestion(const QString &room, const ConsumptionList &leftover)
{
    constexpr int Shown = 10;
    const ResultSet &rs = leftover.lines;
    QStringList lines;
    // With 13 leftover lines, ten are listed and then "... e mais 3 item(ns)".
    for (int r = 0; r < rs.rowCount() && r < Shown; ++r)
        lines << u"%1 x %2 = %3"_s.arg(quantityText(rs.number(r, u"QUANT"_s)), trimCtl(rs.text(r, u"NOME"_s)),
                                       money(rs.number(r, u"TOTAL"_s)));
    if (rs.rowCount() > Shown)
        lines << u"... e mais %1 item(ns)"_s.arg(rs.rowCount() - Shown);
    return u"O apartamento %1 guarda consumo que não pertence a nenhuma estadia (de uma versão anterior do "
           "programa ou de uma conta interrompida):\n\n%2\n\nTotal: R$ %3\n\nEsses itens não serão cobrados "
           "do novo hóspede. Excluir esses itens (a exclusão fica no histórico) e fazer o check-in?\n"
           "Não: o check-in não é feito e nada é alterado."_s.arg(room, lines.join(u'\n'),
                                                                  leftover.total.text());
}

QString leftoverLogLine(const QString &room, Money total)
{
    return u"CONSUMO ANTIGO %1 EXCL. %2"_s.arg(room, total.text()).left(40);
}

int removeLeftoverConsumption(Database &db, const QString &room, const QList<int> &ids)
{
    return retryOnConflict(db, [&] {
        Transaction tx(db);
        // Locking the room's row makes this removal and a check-in that updates the same row run
        // one after the other.
        const ResultSet rs = readStay(db, room, true);
        if (!rs.isEmpty() && roomState(rs.value(0, u"BLOQUEADO"_s)) == Ocupado)
            throw Refusal(u"O apartamento %1 foi ocupado em outro terminal: o consumo dele agora é dessa "
                          "estadia. Nada foi excluído."_s.arg(room));
        const ConsumptionList now = loadConsumption(db, room);
        QSet<int> there;
        for (int r = 0; r < now.lines.rowCount(); ++r)
            there.insert(now.lines.integer(r, u"ID"_s));
        // The IDs must match as a set: a line added or deleted since the question was shown
        // refuses everything. Order and duplicates in ids do not matter.
        if (there != QSet<int>(ids.cbegin(), ids.cend()))
            throw Refusal(u"O consumo deixado no apartamento %1 foi alterado em outro terminal. "
                          "Confira de novo; nada foi excluído."_s.arg(room));
        // Deleting by room equals deleting the shown IDs only because the set was just compared
        // under the lock.
        const int n = db.exec(u"delete from CONSUMO where QUARTO = :quarto"_s, {{"quarto", room}});
        ActivityLog::write(db, leftoverLogLine(room, now.total));
        tx.commit();
        return n;
    });
}

} // namespace vellamar::stays
