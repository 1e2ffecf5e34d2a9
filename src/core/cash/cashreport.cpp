/*
 * Builds the cash report of one movement as plain result sets. cashReport reads the CAIXA row, the
 * movement's FINANCEIRO records, the stock exits of their notes and the payment forms. It then
 * expands each record into one row per product exit of its note. The same records feed
 * figuresFrom, and closingLines turns those figures into the printed Descricao/Valor lines.
 * cashMovementChoices writes the latest movements as text, and movementNumberOf reads the number
 * back from the first five characters, so the two must keep that five-digit prefix in step.
 */
#include "core/cash/cashreport.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Produto text for a record whose note has no stock exits.
const QString kSemConsumo = u"Sem Consumo"_s;

// One stock exit of a note: its quantity (SAIDA) and the product name from the left join to
// PRODUTOS.
struct Exit
{
    double quant = 0;
    QString produto;
};

} // namespace

QStringList cashMovementChoices(Database &db)
{
    // FIRST 60 matches kCashReportChoices, and ID DESC puts the latest movement first.
    const ResultSet c = db.select(u"SELECT FIRST 60 ID, DATA, ATEND FROM CAIXA ORDER BY ID DESC"_s);
    QStringList out;
    out.reserve(c.rowCount());
    for (int r = 0; r < c.rowCount(); ++r) {
        const QVariant d = c.value(r, u"DATA"_s);
        // The ID is padded to five digits (12 gives "00012"), which is what movementNumberOf reads
        // back. A null DATA leaves the date empty between the two spaces.
        out << QString::number(c.integer(r, u"ID"_s)).rightJustified(5, u'0') + u' '
                   + (d.isNull() ? QString() : d.toDate().toString(u"dd/MM/yyyy"_s)) + u' '
                   + trimCtl(c.text(r, u"ATEND"_s));
    }
    return out;
}

int movementNumberOf(const QString &chosen)
{
    bool ok = false;
    // "00012 10/03/2026 MARIA" gives 12; a text whose first five characters are not a number gives
    // 0.
    const int n = trimCtl(chosen.left(5)).toInt(&ok);
    return ok ? n : 0;
}

ResultSet closingLines(const CashFigures &f)
{
    ResultSet out({u"Descricao"_s, u"Valor"_s}, {});
    auto line = [&out](const QString &d, const QString &v) {
        out.appendRow({d, v});
    };
    line(u"ABERTURA"_s, f.valorAbertura.text());
    for (const FormReceipts &fr : f.formas)
        line(fr.nome, fr.valor.text());
    line(u"ESPERADO EM DINHEIRO"_s, f.esperado.text());
    // The open movement stops after EM ABERTO, with no count or difference lines.
    if (!f.fechado) {
        line(u"EM ABERTO"_s, QString());
        return out;
    }
    line(u"CONTADO"_s, f.contado ? f.contado->text() : u"NÃO INFORMADO"_s);
    const std::optional<Money> dif = f.diferenca();
    // DIFERENÇA stays blank when nothing was counted, because diferenca() is then empty.
    line(u"DIFERENÇA"_s, dif ? dif->text() : QString());
    // A closing without a stored FECHAMENTO gets no FECHADO EM line.
    if (f.fechamento.isValid())
        line(u"FECHADO EM "_s + f.fechamento.toString(u"dd/MM/yyyy hh:mm"_s) + u' ' + trimCtl(f.operadorFecha),
             QString());
    return out;
}

CashReportData cashReport(Database &db, int numero, int openNumber)
{
    CashReportData d;
    const ResultSet caixa = db.select(u"select * from CAIXA where ID = :id"_s, {{"id", numero}});
    const ResultSet fin = db.select(u"select ID, NOTA, HISTORICO, VALOR, PERMANENCIA from FINANCEIRO "
                                    "where CAIXA = :caixa order by NOTA, ID"_s,
                                    {{"caixa", numero}});
    // Every stock exit of the movement's notes in one read: the notes once
    // each, then their exits by note and in the order written.
    const ResultSet exits = db.select(
        u"select e.NFISCAL, e.SAIDA, p.NOME from (select distinct NOTA from FINANCEIRO where CAIXA = :caixa) f "
        "join ESTFIC e on e.NFISCAL = f.NOTA left join PRODUTOS p on e.CODIGO = p.CODIGO "
        "order by e.NFISCAL, e.ID"_s,
        {{"caixa", numero}});
    const ResultSet forms = db.select(u"select ID, NOME, DINHEIRO from FORMAPAGA"_s);

    // Exits are grouped by note number, and each list keeps the query's e.ID order.
    QHash<int, QList<Exit>> byNote;
    for (int r = 0; r < exits.rowCount(); ++r)
        byNote[exits.integer(r, u"NFISCAL"_s)].append(
            Exit{exits.number(r, u"SAIDA"_s), exits.text(r, u"NOME"_s)});

    d.caixa = ResultSet({u"Nota"_s, u"Historico"_s, u"Total"_s, u"Quant"_s, u"Produto"_s, u"geral"_s,
                         u"Permanencia"_s},
                        {});
    // As stored, fractions of a cent included: the report adds them up.
    double geral = 0;
    // The movement's total, repeated on every row as the geral column.
    for (int r = 0; r < fin.rowCount(); ++r)
        geral += fin.number(r, u"VALOR"_s);
    QSet<int> listed;
    for (int r = 0; r < fin.rowCount(); ++r) {
        const int nota = fin.integer(r, u"NOTA"_s);
        const QVariant historico = fin.text(r, u"HISTORICO"_s);
        const QVariant permanencia = fin.text(r, u"PERMANENCIA"_s);
        // pending puts the record's amount on its first product row only and is zeroed after it,
        // so adding up Total over the rows counts each record once. A record of 50.00 with three
        // exits gives rows of 50, 0 and 0.
        double pending = fin.number(r, u"VALOR"_s);
        const auto it = byNote.constFind(nota);
        // A note's products are listed once, under its first record; a
        // further record of the same note adds only its amount.
        if (it == byNote.cend() || it->isEmpty() || listed.contains(nota)) {
            // A note with no exits shows Sem Consumo. A repeated note's extra record gets an empty
            // Produto and a Quant of 0.
            const bool sem = it == byNote.cend() || it->isEmpty();
            d.caixa.appendRow({nota, historico, pending, 0.0, sem ? kSemConsumo : QString(), geral, permanencia});
            continue;
        }
        listed.insert(nota);
        for (const Exit &e : *it) {
            d.caixa.appendRow({nota, historico, pending, e.quant, e.produto, geral, permanencia});
            pending = 0;
        }
    }
    d.geral = Money::fromReais(geral);
    // The figures reuse the rows already read instead of calling cashFigures, which keeps the
    // report at four statements.
    d.figures = figuresFrom(numero, openNumber, caixa, fin, forms);
    d.fechamento = closingLines(d.figures);
    return d;
}

} // namespace vellamar
