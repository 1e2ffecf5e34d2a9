#include "core/stock/posting.h"

#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stock {

namespace {

double thousandths(double x)
{
    return std::round(x * 1000.0) / 1000.0;
}

// NUMERIC(18,4) keeps four decimals exactly: the figure the database holds
// after adding or subtracting a quantity of three decimals.
double tenThousandths(double x)
{
    return std::round(x * 10000.0) / 10000.0;
}

const QString FiguresColumns = u"ID, CODIGO, NOME, UNIDADE, CUSTO, VALOR, MEDIO, ESTGERAL"_s;

PostingFigures figuresOf(const ResultSet &rs, int row)
{
    PostingFigures f;
    f.codigo = rs.integer(row, u"CODIGO"_s);
    f.nome = rs.text(row, u"NOME"_s);
    f.unidade = rs.text(row, u"UNIDADE"_s);
    f.custo = rs.number(row, u"CUSTO"_s);
    f.valor = rs.number(row, u"VALOR"_s);
    // A product never given an average cost (created without one) is
    // weighed at its purchase cost: weighing its stock at 0 would pull the
    // first entry's average far below anything it was bought for.
    f.medio = rs.isNull(row, u"MEDIO"_s) ? f.custo : rs.number(row, u"MEDIO"_s);
    f.estgeral = rs.number(row, u"ESTGERAL"_s);
    return f;
}

// The row a code stands for: the first registered when (against the rule)
// two products share a code, so reading and posting agree on it.
int firstRow(const ResultSet &rs)
{
    int best = 0;
    for (int r = 1; r < rs.rowCount(); ++r) {
        if (rs.integer(r, u"ID"_s) < rs.integer(best, u"ID"_s))
            best = r;
    }
    return best;
}

// A number typed with a decimal comma; 0 when blank or not a number.
double numberOrZero(const QString &typed)
{
    bool ok = false;
    const double v = parseDecimalComma(trimCtl(typed), &ok);
    return ok && !std::isnan(v) ? thousandths(v) : 0.0; // too large stays so, for the bounds
}

PostingResult postOnce(Database &db, const Posting &p, int *lineId)
{
    PostingResult result;
    Transaction tx(db);
    // The product's row is locked for the rest of the transaction: the
    // stock and average cost read here are the ones the update replaces.
    // A row another workstation holds is waited for; once that work
    // commits, this snapshot is too old and the engine reports an update
    // conflict, which starts the posting again.
    const ResultSet rs = db.select(u"select %1 from PRODUTOS where CODIGO = :codigo with lock"_s.arg(FiguresColumns),
                                   {{"codigo", p.codigo}});
    if (rs.isEmpty())
        throw Refusal(u"O produto %1 não está mais cadastrado (excluído em outro terminal?). "
                      "Nada foi gravado."_s.arg(p.codigo));
    const int row = firstRow(rs);
    const int id = rs.integer(row, u"ID"_s);
    result.before = figuresOf(rs, row);

    const int line = variantInt(db.scalar(u"select gen_id(ESTFIC, 1) from RDB$DATABASE"_s));
    if (lineId)
        *lineId = line;
    const bool entry = p.kind == MovementKind::Entrada;
    // The line's value is the product's sale price: the one typed with an
    // entry (it becomes the product's), the stored one for an exit.
    const double price = entry ? p.price : thousandths(result.before.valor);
    db.exec(u"insert into ESTFIC (ID, CODIGO, VALOR, DATA, HISTORICO, SAIDA, ENTRADA) "
            "values (:id, :codigo, :valor, :data, :historico, :saida, :entrada)"_s,
            {{"id", line},
             {"codigo", QString::number(p.codigo)},
             {"valor", price},
             {"data", p.date},
             {"historico", p.history},
             {"saida", entry ? 0.0 : p.quantity},
             {"entrada", entry ? p.quantity : 0.0}});

    PostingFigures after = result.before;
    if (entry) {
        after.medio = averageCost(result.before.estgeral, result.before.medio, p.quantity, p.cost);
        after.custo = p.cost;
        after.valor = p.price;
        after.estgeral = tenThousandths(result.before.estgeral + p.quantity);
        db.exec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) + :q, MEDIO = :medio, CUSTO = :custo, "
                "VALOR = :valor where ID = :id"_s,
                {{"q", p.quantity}, {"medio", after.medio}, {"custo", p.cost}, {"valor", p.price}, {"id", id}});
    } else {
        after.estgeral = tenThousandths(result.before.estgeral - p.quantity);
        db.exec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - :q where ID = :id"_s,
                {{"q", p.quantity}, {"id", id}});
    }
    tx.commit();
    result.lineId = line;
    result.after = after;
    return result;
}

} // namespace

std::optional<PostingFigures> loadPostingFigures(Database &db, int codigo)
{
    const ResultSet rs = db.select(u"select %1 from PRODUTOS where CODIGO = :codigo"_s.arg(FiguresColumns),
                                   {{"codigo", codigo}});
    if (rs.isEmpty())
        return std::nullopt;
    return figuresOf(rs, firstRow(rs));
}

Posting parsePosting(int codigo, const TypedPosting &typed, const QDate &today)
{
    Posting p;
    p.codigo = codigo;
    const QString kind = trimCtl(typed.kind);
    if (kind == u"0"_s)
        p.kind = MovementKind::Saida;
    else if (kind == u"1"_s)
        p.kind = MovementKind::Entrada;
    else
        throw Refusal(u"Informe o código do movimento: 0 para saída ou 1 para entrada. Nada foi gravado."_s);

    bool ok = false;
    const QString quantity = trimCtl(typed.quantity);
    const double q = parseDecimalComma(quantity, &ok);
    if (quantity.isEmpty())
        throw Refusal(u"Informe a quantidade movimentada. Nada foi gravado."_s);
    if (!ok || std::isnan(q))
        throw Refusal(u"A quantidade \"%1\" não é um número (use a vírgula para separar a fração). "
                      "Nada foi gravado."_s.arg(quantity));
    p.quantity = thousandths(q);
    if (p.quantity <= 0.0)
        throw Refusal(u"A quantidade deve ser maior que zero. Nada foi gravado."_s);
    checkQuantity(p.quantity, quantityCaption());

    p.cost = numberOrZero(typed.cost);
    p.price = numberOrZero(typed.price);
    if (p.kind == MovementKind::Entrada) {
        checkAmount(p.cost, costCaption());
        checkAmount(p.price, priceCaption());
    }
    const QDate date = parseShortDate(trimCtl(typed.date), today);
    p.date = date.isValid() ? date : today;

    const QString history = upperWhole(trimCtl(typed.history));
    if (history.size() > MaxHistory)
        throw Refusal(u"O histórico tem %1 caracteres; o máximo é %2. Nada foi gravado."_s.arg(history.size())
                          .arg(MaxHistory));
    p.history = history.isEmpty() ? u"->"_s : history;
    return p;
}

double averageCost(double stock, double medio, double quantity, double cost)
{
    const double total = stock + quantity;
    if (std::abs(total) < 1e-9)
        return medio;
    return thousandths((stock * medio + quantity * cost) / total);
}

QString stockText(double x)
{
    QString s = formatNumber(u"#,##0.000"_s, x);
    const QChar comma = ptBR().decimalPoint().at(0);
    while (s.endsWith(u'0') && s.contains(comma))
        s.chop(1);
    if (s.endsWith(comma))
        s.chop(1);
    return s;
}

QString quantityCaption()
{
    return u"Quantidade"_s;
}

QString costCaption()
{
    return u"Custo"_s;
}

QString priceCaption()
{
    return u"Venda"_s;
}

PostingResult postMovement(Database &db, const Posting &posting, int *lineId)
{
    checkQuantity(posting.quantity, quantityCaption());
    if (posting.kind == MovementKind::Entrada) {
        checkAmount(posting.cost, costCaption());
        checkAmount(posting.price, priceCaption());
    }
    // Each conflict means another posting to the product was committed, so
    // the work goes on from a fresh snapshot before the operator is told.
    return retryOnConflict(
        db, [&] { return postOnce(db, posting, lineId); },
        u"O produto %1 foi movimentado por outro terminal ao mesmo tempo. Nada foi gravado; "
        "confirme de novo."_s.arg(posting.codigo));
}

bool postingRecorded(Database &db, int lineId)
{
    return variantInt(db.scalar(u"select count(*) from ESTFIC where ID = :id"_s, {{"id", lineId}})) > 0;
}

InDoubtWrite postingInDoubt(Database &db, const Posting &posting, int lineId)
{
    const QString what = posting.kind == MovementKind::Entrada ? u"a entrada"_s : u"a saída"_s;
    InDoubtWrite w;
    w.unknown = outcomeUnknownText(u"%1 do produto %2 foi gravada"_s.arg(what).arg(posting.codigo));
    w.stillDown = u"Quando a conexão voltar, confira a ficha do produto %1 antes de lançar a movimentação "
                  "de novo."_s.arg(posting.codigo);
    const QString what1 = what.at(0).toUpper() + what.mid(1);
    w.readBack = [&db, what1, codigo = posting.codigo, lineId] {
        if (lineId > 0 && postingRecorded(db, lineId))
            return ReadBack{true, u"%1 do produto %2 foi gravada."_s.arg(what1).arg(codigo)};
        return ReadBack{false, u"%1 do produto %2 não foi gravada: nada foi alterado. Lance de novo."_s.arg(what1)
                                   .arg(codigo)};
    };
    return w;
}

} // namespace vellamar::stock
