#include "core/stays/closing.h"

#include "core/app/logon.h"
#include "core/app/text.h"

#include <QDate>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::stays {

namespace {

double thousandths(double x)
{
    return std::round(x * 1000.0) / 1000.0;
}

} // namespace

QList<PaymentForm> paymentForms(TLogon &logon)
{
    SharedQuery &p = logon.query(u"Pesquisa"_s);
    const QString sql = u"select * from formapaga order by ID"_s;
    p.setStatement(sql);
    p.setResult(logon.db().select(sql));
    const ResultSet &rs = p.result();
    QList<PaymentForm> forms;
    for (int r = 0; r < rs.rowCount(); ++r) {
        PaymentForm f;
        f.id = rs.integer(r, u"ID"_s);
        f.nome = rs.text(r, u"NOME"_s);
        f.text = u"%1 %2"_s.arg(f.id, 2, 10, QLatin1Char('0')).arg(f.nome);
        forms << f;
    }
    return forms;
}

std::optional<PaymentForm> resolvePaymentForm(const QList<PaymentForm> &forms, const QString &shown, int index)
{
    const QString typed = trimCtl(shown);
    if (index >= 0 && index < forms.size() && trimCtl(forms.at(index).text) == typed)
        return forms.at(index);
    for (const PaymentForm &f : forms) {
        if (upperAZ(trimCtl(f.text)) == upperAZ(typed))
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
    return (u"N:"_s + noteText + u" APTO:"_s + code + u" "_s + payment).left(39);
}

QString stockHistory(const QString &noteText, const QString &payment)
{
    return (u"Nota:"_s + noteText + u" "_s + payment).left(50);
}

ClosingResult closeAccount(TLogon &logon, const ClosingInput &in)
{
    Database &db = logon.db();
    ClosingResult result;
    bool ok = false;
    const int nota = trimCtl(in.noteText).toInt(&ok);

    Transaction tx(db);
    // Claim the room first: a second closing of the same stay (another
    // workstation, or a window left open) finds it no longer occupied.
    SharedQuery &a = logon.query(u"Atualiza"_s);
    const QString room = u"update QUARTOS set BLOQUEADO = 2, NOTA = 0 where codigo = :codigo and BLOQUEADO = 1"_s;
    a.setStatement(room);
    if (db.exec(room, {{"codigo", in.code}}) < 1)
        throw ClosingError(u"O apartamento %1 não está mais ocupado: a conta já foi fechada "
                           "(talvez em outro terminal). Nada foi gravado."_s.arg(in.code));

    const int caixa = logon.VerEmpresa().integer(0, u"CAIXA"_s);
    const ResultSet lines = logon.VerConsumo(in.code);
    if (in.consumptionTotal) {
        double sum = 0.0;
        for (int r = 0; r < lines.rowCount(); ++r)
            sum += lines.number(r, u"QUANT"_s) * lines.number(r, u"VALOR"_s);
        if (std::abs(roundCents(sum) - roundCents(*in.consumptionTotal)) > 0.004)
            throw ClosingError(u"O consumo do apartamento %1 foi alterado enquanto a conta estava aberta "
                               "(total agora %2). Confira a conta novamente; nada foi gravado."_s
                                   .arg(in.code, money(roundCents(sum))));
    }
    const QString exitSql = u"insert into EstFic (id,codigo,valor,data,historico,NFISCAL,caixa, saida) "
                            "values (GEN_ID(ESTFIC,1), :codigo, :valor, :data, :historico, :nfiscal, :caixa, :saida)"_s;
    const QString history = stockHistory(in.noteText, in.form.text);
    const QDate today = QDate::currentDate();
    for (int r = 0; r < lines.rowCount(); ++r) {
        a.setStatement(exitSql);
        db.exec(exitSql, {{"codigo", lines.text(r, u"CODIGO"_s)},
                          {"valor", thousandths(lines.number(r, u"VALOR"_s))},
                          {"data", today},
                          {"historico", history},
                          {"nfiscal", ok ? nota : 0},
                          {"caixa", caixa},
                          {"saida", thousandths(lines.number(r, u"QUANT"_s))}});
        ++result.stockExits;
    }

    logon.GravarFinanceiro(financialHistory(in.noteText, in.code, in.form.text), in.noteText,
                           in.operatorName.left(15), in.stayText.left(38), roundCents(in.amount));
    logon.limpaConsumo(in.code);
    tx.commit();

    result.cdPagto = in.form.id;
    result.pagamento = in.form.text;
    return result;
}

} // namespace vellamar::stays
