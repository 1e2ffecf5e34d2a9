#include "core/stays/closing.h"

#include "core/agreements/agreementstays.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/cash/cash.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/app/widths.h"
#include "core/cash/cashfigures.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"

#include <QDate>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {

double thousandths(double x)
{
    return std::round(x * 1000.0) / 1000.0;
}

} // namespace

QList<PaymentForm> paymentForms(Database &db)
{
    const ResultSet rs = db.select(u"select * from formapaga order by ID"_s);
    const int flagColumn = rs.column(u"DINHEIRO"_s);
    bool anyFlagged = false;
    for (int r = 0; flagColumn >= 0 && r < rs.rowCount(); ++r)
        anyFlagged = anyFlagged || variantInt(rs.value(r, flagColumn)) == 1;
    QList<PaymentForm> forms;
    for (int r = 0; r < rs.rowCount(); ++r) {
        PaymentForm f;
        f.id = rs.integer(r, u"ID"_s);
        f.nome = rs.text(r, u"NOME"_s);
        f.text = u"%1 %2"_s.arg(f.id, 2, 10, QLatin1Char('0')).arg(f.nome);
        f.dinheiro = isCashForm(flagColumn >= 0 ? rs.value(r, flagColumn) : QVariant(), f.nome, anyFlagged);
        forms << f;
    }
    return forms;
}

Money changeFor(Money received, Money due)
{
    return received - due;
}

std::optional<CashReceived> cashReceived(const QString &typed, Money due)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double typedAmount = parseDecimalComma(typed, &ok);
    if (!ok || typedAmount < 0)
        throw Refusal(u"Valor recebido inválido: \"%1\". Digite o valor entregue pelo hóspede, como 100,00."_s
                          .arg(typed.trimmed()));
    checkAmount(typedAmount, u"Valor Recebido"_s);
    const Money received = Money::fromReais(typedAmount);
    const Money troco = changeFor(received, due);
    if (troco.isNegative())
        throw Refusal(u"O valor recebido (%1) é menor que o total a pagar (%2). Faltam %3.\n"
                      "Confira o valor recebido."_s.arg(received.text(), due.text(), (-troco).text()));
    return CashReceived{received, troco};
}

std::optional<PaymentForm> resolvePaymentForm(const QList<PaymentForm> &forms, const QString &shown, int index)
{
    const QString typed = trimCtl(shown);
    if (index >= 0 && index < forms.size() && trimCtl(forms.at(index).text) == typed)
        return forms.at(index);
    for (const PaymentForm &f : forms) {
        if (upperWhole(trimCtl(f.text)) == upperWhole(typed))
            return f;
    }
    // A number typed alone, or in front of anything: the form of that number.
    const QString number = typed.section(u' ', 0, 0);
    bool ok = false;
    const int id = number.toInt(&ok);
    if (ok) {
        for (const PaymentForm &f : forms) {
            if (f.id == id)
                return f;
        }
    }
    return std::nullopt;
}

QString financialHistory(const QString &noteText, const QString &code, const QString &payment)
{
    return (u"N:"_s + noteText + u" APTO:"_s + code + u" "_s + payment).left(widths::HistoricoFinanceiro);
}

QString stockHistory(const QString &noteText, const QString &payment)
{
    return (u"Nota:"_s + noteText + u" "_s + payment).left(widths::HistoricoEstoque);
}

namespace {

// Locks the room's row and tells whether it is occupied (by the stay the
// window was opened for, when it says which); a second closing of the same
// stay, a line being charged or a transfer waits here until the other has
// ended.
void claimOccupiedRoom(Database &db, const ClosingInput &in)
{
    if (in.stay) {
        holdStay(db, *in.stay);
        return;
    }
    const ResultSet room =
        db.select(u"select BLOQUEADO from QUARTOS where CODIGO = :codigo with lock"_s, {{"codigo", in.code}});
    if (room.isEmpty())
        throw Refusal(
            u"Apartamento %1 não encontrado no cadastro de quartos. Nada foi gravado."_s.arg(in.code));
    if (roomState(room.value(0, 0)) != Ocupado)
        throw Refusal(u"O apartamento %1 não está mais ocupado: a conta já foi fechada em outro terminal. "
                      "Nada foi gravado."_s.arg(in.code));
}

// Locks the company row and gives the open cash movement.
int lockOpenCash(Database &db)
{
    const ResultSet e = db.select(u"select CAIXA from EMPRESA with lock"_s);
    if (e.isEmpty())
        throw Refusal(u"A tabela EMPRESA não tem a linha da empresa. Nada foi gravado."_s);
    const int caixa = e.integer(0, u"CAIXA"_s);
    if (caixa == 0)
        throw Refusal(u"O caixa está fechado (fechado em outro terminal). Abra o caixa e feche a conta "
                      "novamente; nada foi gravado."_s);
    return caixa;
}

// Every product sold leaves the general stock, computed from the stored
// value. One update per product, in code order, so two writers never take
// the same rows in opposite orders.
//
// A product that is no longer registered refuses the closing: its stock
// cannot be lowered, and a closing never passes over a line it cannot
// account for.
void lowerStock(Database &db, const ResultSet &lines, const QString &room)
{
    std::map<int, double> sold;
    std::map<int, QString> names;
    for (int r = 0; r < lines.rowCount(); ++r) {
        bool isCode = false;
        const int codigo = trimCtl(lines.text(r, u"CODIGO"_s)).toInt(&isCode);
        if (isCode) {
            sold[codigo] += thousandths(lines.number(r, u"QUANT"_s));
            names.emplace(codigo, trimCtl(lines.text(r, u"NOME"_s)));
        }
    }
    for (const auto &[codigo, quantity] : sold) {
        if (db.exec(u"update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - :q where CODIGO = :codigo"_s,
                    {{"q", thousandths(quantity)}, {"codigo", codigo}}) < 1)
            throw Refusal(
                u"O produto %1 (%2), lançado no consumo do apartamento %3, não está mais cadastrado: "
                "a saída do estoque não pode ser feita. Exclua esse item da conta ou cadastre o produto "
                "de novo e feche a conta novamente; nada foi gravado."_s.arg(QString::number(codigo),
                                                                             names[codigo], room));
    }
}

ClosingResult closeAccountOnce(Database &db, const ClosingInput &in)
{
    ClosingResult result;
    bool ok = false;
    const int nota = trimCtl(in.noteText).toInt(&ok);

    Transaction tx(db);
    claimOccupiedRoom(db, in);
    const int caixa = lockOpenCash(db);

    // Read under the room's lock: a line being charged on another
    // workstation has committed before (and is here) or waits and is
    // refused once this closing has committed.
    const ResultSet lines = loadConsumption(db, in.code).lines;
    if (in.consumptionTotal) {
        const Money sum = consumptionTotal(lines);
        if (sum != *in.consumptionTotal)
            throw Refusal(u"O consumo do apartamento %1 foi alterado enquanto a conta estava aberta "
                          "(total agora %2). Confira a conta novamente; nada foi gravado."_s
                              .arg(in.code, sum.text()));
    }
    const QString exitSql = u"insert into EstFic (id,codigo,valor,data,historico,NFISCAL,caixa, saida) "
                            "values (GEN_ID(ESTFIC,1), :codigo, :valor, :data, :historico, :nfiscal, :caixa, :saida)"_s;
    const QString history = stockHistory(in.noteText, in.form.text);
    const QDateTime moment =
        in.at.isValid() ? QDateTime(in.at.date(),
                                    QTime(in.at.time().hour(), in.at.time().minute(), in.at.time().second()))
                        : clock::nowWhole();
    const QDate today = moment.date();
    for (int r = 0; r < lines.rowCount(); ++r) {
        db.exec(exitSql, {{"codigo", lines.text(r, u"CODIGO"_s)},
                          {"valor", thousandths(lines.number(r, u"VALOR"_s))},
                          {"data", today},
                          {"historico", history},
                          {"nfiscal", ok ? nota : 0},
                          {"caixa", caixa},
                          {"saida", thousandths(lines.number(r, u"QUANT"_s))}});
        ++result.stockExits;
    }
    lowerStock(db, lines, in.code);

    writeFinancial(db, {financialHistory(in.noteText, in.code, in.form.text), ok ? nota : 0,
                        in.operatorName.left(widths::Operador), in.stayText.left(widths::Permanencia),
                        in.amount, caixa});
    // An agreement stay ends here too: its RESERVA row and its payment.
    agreements::closeAgreementStay(db, ok ? nota : 0, in.code, today,
                                   financialHistory(in.noteText, in.code, in.form.text), in.stayCharge);
    const QString room = u"update QUARTOS set BLOQUEADO = :limpeza, NOTA = 0, HOSPEDE = null, "
                         "LIMPEZADESDE = :desde where codigo = :codigo"_s;
    db.exec(room, {{"codigo", in.code}, {"limpeza", int(Limpeza)}, {"desde", moment}});
    db.exec(u"delete from CONSUMO where QUARTO = :quarto"_s, {{"quarto", in.code}});
    tx.commit();

    result.cdPagto = in.form.id;
    result.pagamento = in.form.text;
    result.lines = lines;
    return result;
}

} // namespace

ClosingResult closeAccount(Database &db, const ClosingInput &in)
{
    // A closing that waited for another workstation's lock on the room or
    // the company row conflicts once that work commits, and starts again
    // from a fresh snapshot, which holds the other's work: the room closed,
    // a line charged, the cash closed, or only a payment of another room
    // that had the company row for a moment.
    return retryOnConflict(db, [&] { return closeAccountOnce(db, in); });
}

InDoubtWrite closingInDoubt(Database &db, const ClosingInput &in)
{
    InDoubtWrite w;
    w.unknown = outcomeUnknownText(u"a conta do apartamento %1 foi fechada"_s.arg(in.code));
    w.stillDown = u"Quando a conexão voltar, confira no quadro se o apartamento %1 saiu de OCUPADO antes "
                  "de fechar a conta de novo."_s.arg(in.code);
    const QString history = financialHistory(in.noteText, in.code, in.form.text);
    bool ok = false;
    const int nota = trimCtl(in.noteText).toInt(&ok);
    w.readBack = [&db, in, history, nota = ok ? nota : 0] {
        // The closing is one transaction: its payment record is there
        // exactly when everything else is.
        const QVariant n = db.scalar(
            u"select count(*) from FINANCEIRO where HISTORICO = :historico and NOTA = :nota"_s,
            {{"historico", history}, {"nota", nota}});
        if (variantInt(n) > 0)
            return ReadBack{true, u"A conta do apartamento %1 foi fechada e o pagamento foi gravado."_s.arg(in.code)};
        return ReadBack{false, u"A conta do apartamento %1 não foi fechada: nada foi gravado. "
                               "Confirme o pagamento de novo."_s.arg(in.code)};
    };
    return w;
}

} // namespace vellamar::stays
