#include "core/cash/cash.h"

#include "core/app/database.h"
#include "core/app/logon.h"
#include "core/app/text.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

CashState readCashState(TLogon &logon)
{
    const ResultSet e = logon.VerEmpresa();
    CashState s;
    s.numero = e.integer(0, u"CAIXA"_s);
    const QVariant d = e.value(0, u"DATA"_s);
    if (!d.isNull())
        s.data = d.toDate();
    s.valor = roundCents(e.number(0, u"VALOR"_s));
    return s;
}

bool acceptAmountKey(const QString &currentText, QChar key)
{
    if (key == QChar(8) || key == QChar(13) || key == QChar(10))
        return true;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return true;
    return key == QLatin1Char(',') && !currentText.contains(QLatin1Char(','));
}

double parseAmount(const QString &text)
{
    bool ok = false;
    const double v = parseDecimalComma(trimCtl(text), &ok);
    return ok ? v : 0.0;
}

CashResult openCash(TLogon &logon, double amount)
{
    const QString answer = logon.AbrirCaixa(amount);
    if (answer == u"OK"_s)
        return {true, {}};
    QString reason = answer;
    if (reason.startsWith(u"ERRO: "_s))
        reason = reason.mid(6);
    return {false, u"O caixa não foi aberto.\n"_s + reason};
}


CashResult closeCash(TLogon &logon, int shownNumber)
{
    Database &db = logon.db();
    try {
        Transaction tx(db);
        const ResultSet e = db.select(u"select CAIXA from EMPRESA with lock"_s);
        const int now = e.integer(0, u"CAIXA"_s);
        if (now == 0)
            return {false, u"O caixa número %1 já foi fechado em outro terminal. Nada foi alterado."_s.arg(
                               fourDigits(shownNumber))};
        if (now != shownNumber)
            return {false, u"O caixa número %1 já foi fechado em outro terminal, e o caixa aberto agora é o "
                            "número %2. Nada foi alterado."_s.arg(fourDigits(shownNumber),
                                                                 fourDigits(now))};
        logon.FecharCaixa();
        tx.commit();
        return {true, {}};
    } catch (const DbError &e) {
        if (e.isUpdateConflict())
            return {false, u"O caixa foi alterado por outro terminal ao mesmo tempo. Nada foi alterado; "
                            "tente novamente."_s};
        return {false, u"O caixa não foi fechado.\n"_s + e.userMessage()};
    }
}

} // namespace vellamar
