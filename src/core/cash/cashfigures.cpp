#include "core/cash/cashfigures.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

std::optional<Money> CashFigures::diferenca() const
{
    if (!contado)
        return std::nullopt;
    return *contado - esperado;
}

int paymentFormOfHistory(const QString &historico, QString *formText)
{
    // The closing writes "N:<note> APTO:<room> <form number> <form name>",
    // cut to the column's width; the form number comes early enough to
    // survive the cut.
    static const QRegularExpression re(u"^N:\\s*\\d+\\s+APTO:\\S*\\s+(\\d+)(?:\\s+(.*))?$"_s);
    const auto m = re.match(trimCtl(historico));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const int forma = m.captured(1).toInt(&ok);
    if (!ok)
        return 0;
    if (formText)
        *formText = trimCtl(m.captured(0).mid(m.capturedStart(1)));
    return forma;
}

bool isCashForm(const QVariant &flag, const QString &nome, bool anyFlagged)
{
    if (anyFlagged)
        return variantInt(flag) == 1;
    return trimCtl(nome).toUpper() == u"DINHEIRO"_s;
}

CashFigures figuresFrom(int numero, int openNumber, const ResultSet &caixa, const ResultSet &receipts,
                        const ResultSet &forms)
{
    // Stored amounts may carry fractions of a cent (left by older versions
    // or other programs): they are added up as stored and each figure is
    // rounded to the cent once, so three thirds of a cent still make one.
    CashFigures f;
    f.numero = numero;
    f.fechado = numero != openNumber;
    double abertura = 0;
    if (!caixa.isEmpty()) {
        f.exists = true;
        f.abertura = caixa.value(0, u"DATA"_s).toDateTime();
        f.atendente = caixa.text(0, u"ATEND"_s);
        abertura = caixa.number(0, u"VALOR"_s);
        f.valorAbertura = Money::fromReais(abertura);
        if (!caixa.isNull(0, u"FECHAMENTO"_s)) {
            f.fechado = true;
            f.fechamento = caixa.value(0, u"FECHAMENTO"_s).toDateTime();
        }
        f.operadorFecha = caixa.text(0, u"OPERADOR_FECHA"_s);
        if (!caixa.isNull(0, u"CONTADO"_s))
            f.contado = Money::fromVariant(caixa.value(0, u"CONTADO"_s));
    }

    bool anyFlagged = false;
    for (int r = 0; r < forms.rowCount(); ++r)
        anyFlagged = anyFlagged || forms.integer(r, u"DINHEIRO"_s) == 1;
    QHash<int, int> formRow;
    for (int r = 0; r < forms.rowCount(); ++r)
        formRow.insert(forms.integer(r, u"ID"_s), r);

    QHash<int, int> slot; // form number -> index in f.formas
    QList<double> sums;   // each form's receipts as stored, by the same index
    double recebido = 0;
    for (int r = 0; r < receipts.rowCount(); ++r) {
        const double valor = receipts.number(r, u"VALOR"_s);
        recebido += valor;
        QString text;
        const int forma = paymentFormOfHistory(receipts.text(r, u"HISTORICO"_s), &text);
        auto it = slot.find(forma);
        if (it == slot.end()) {
            FormReceipts fr;
            fr.forma = forma;
            if (forma == 0) {
                fr.nome = u"OUTROS"_s;
            } else if (const auto fit = formRow.constFind(forma); fit != formRow.cend()) {
                const QString nome = trimCtl(forms.text(*fit, u"NOME"_s));
                fr.nome = QString::number(forma).rightJustified(2, u'0') + u' ' + nome;
                fr.dinheiro = isCashForm(forms.value(*fit, u"DINHEIRO"_s), nome, anyFlagged);
            } else {
                // A form deleted since: its text as the closing wrote it.
                fr.nome = text;
            }
            it = slot.insert(forma, int(f.formas.size()));
            f.formas.append(fr);
            sums.append(0.0);
        }
        sums[*it] += valor;
    }
    f.recebido = Money::fromReais(recebido);
    double cash = 0;
    for (qsizetype i = 0; i < f.formas.size(); ++i) {
        f.formas[i].valor = Money::fromReais(sums.at(i));
        if (f.formas.at(i).dinheiro)
            cash += sums.at(i);
    }
    std::sort(f.formas.begin(), f.formas.end(), [](const FormReceipts &a, const FormReceipts &b) {
        if ((a.forma == 0) != (b.forma == 0))
            return b.forma == 0;
        return a.forma < b.forma;
    });

    f.esperado = Money::fromReais(abertura + cash);
    // Once closed, the expected amount is the one the closing saw (the
    // cash flags may have changed since).
    if (!caixa.isEmpty() && !caixa.isNull(0, u"ESPERADO"_s))
        f.esperado = Money::fromVariant(caixa.value(0, u"ESPERADO"_s));
    return f;
}

CashFigures cashFigures(Database &db, int numero, int openNumber)
{
    const ResultSet caixa = db.select(u"select * from CAIXA where ID = :id"_s, {{"id", numero}});
    const ResultSet receipts = db.select(u"select HISTORICO, VALOR from FINANCEIRO where CAIXA = :caixa order by ID"_s,
                                         {{"caixa", numero}});
    const ResultSet forms = db.select(u"select ID, NOME, DINHEIRO from FORMAPAGA"_s);
    return figuresFrom(numero, openNumber, caixa, receipts, forms);
}

} // namespace vellamar
