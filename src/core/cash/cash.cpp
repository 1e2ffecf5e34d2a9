/*
 * Reads and changes the cash movement kept in the EMPRESA row and the CAIXA table. openCash and
 * closeCash each run one transaction inside retryOnConflict. Each locks the EMPRESA row first and
 * checks its CAIXA value against what the caller expects. Only then does it write EMPRESA, the
 * CAIXA row and the activity log lines before committing, so a workstation racing it gets a
 * Refusal that names what happened. writeFinancial only inserts into FINANCEIRO, inside a
 * transaction the caller holds. cashInDoubt builds the texts and the read-back used when a
 * commit's outcome is unknown, judging that outcome from readCashState.
 */
#include "core/cash/cash.h"

#include "core/access/activitylog.h"
#include "core/app/clock.h"
#include "core/app/companyrow.h"
#include "core/app/widths.h"
#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cashfigures.h"

#include <QDateTime>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

CashState readCashState(Database &db)
{
    const ResultSet e = companyRow(db);
    CashState s;
    s.numero = e.integer(0, u"CAIXA"_s);
    const QVariant d = e.value(0, u"DATA"_s);
    // A null DATA leaves data as an invalid QDate, which is how a closed cash shows.
    if (!d.isNull())
        s.data = d.toDate();
    s.valor = Money::fromVariant(e.value(0, u"VALOR"_s));
    return s;
}

bool acceptAmountKey(const QString &currentText, QChar key)
{
    // Backspace (8), carriage return (13) and line feed (10) always pass, whatever the text holds.
    if (key == QChar(8) || key == QChar(13) || key == QChar(10))
        return true;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        return true;
    // A comma passes only once. With "12," already typed, a second comma is refused, while "12"
    // takes one.
    return key == QLatin1Char(',') && !currentText.contains(QLatin1Char(','));
}

QString openingCaption()
{
    return u"Abertura com R$"_s;
}

QString countedCaption()
{
    return u"Contado no Caixa R$"_s;
}

double parseAmount(const QString &text)
{
    bool ok = false;
    const double v = parseDecimalComma(trimCtl(text), &ok);
    // A text that does not convert, such as "" or ",", gives 0.0 rather than an error.
    return ok ? v : 0.0;
}

QString cashOpenLogLine(int numero, Money amount)
{
    // Cut to 40 characters. "CAIXA 0007 VALOR INICIAL 50,00" is well inside that limit.
    return u"CAIXA %1 VALOR INICIAL %2"_s.arg(fourDigits(numero), amount.text()).left(40);
}

QStringList cashCloseLogLines(int numero, Money esperado, const std::optional<Money> &contado)
{
    QStringList lines{u"CAIXA %1 ESPERADO %2"_s.arg(fourDigits(numero), esperado.text()).left(40)};
    if (contado)
        lines << u"CAIXA %1 CONTADO %2 DIF %3"_s.arg(fourDigits(numero), contado->text(), (*contado - esperado).text())
                     .left(40);
    else
        lines << u"CAIXA %1 SEM CONTAGEM"_s.arg(fourDigits(numero));
    return lines;
}

int openCash(Database &db, Money amount, const QString &operador)
{
    try {
        // The amount is checked once, before any retry. Its Refusal is caught below and gets the
        // same "O caixa não foi aberto." prefix as the refusals raised inside the transaction.
        checkAmount(amount.reais(), openingCaption());
        // A workstation that changed the company row at the same moment
        // makes ours conflict: begin again from a fresh read, which then
        // sees its work (an open cash is refused below).
        return retryOnConflict(
            db,
            [&] {
                Transaction tx(db);
                // Only a closed cash can be opened. The company row is
                // locked in this transaction before a number is drawn, so a
                // workstation that opened it meanwhile wins and no number is
                // wasted here.
                const ResultSet e = db.select(u"select CAIXA from EMPRESA with lock"_s);
                if (e.isEmpty())
                    throw Refusal(u"a tabela EMPRESA não tem a linha da empresa."_s);
                if (e.integer(0, u"CAIXA"_s) != 0)
                    throw Refusal(u"o caixa já está aberto (número %1), aberto por outro terminal."_s.arg(
                        fourDigits(e.integer(0, u"CAIXA"_s))));
                const int numero = variantInt(db.scalar(u"SELECT GEN_ID(CAIXA, 1) FROM RDB$DATABASE"_s));
                const QDateTime now = clock::nowWhole();
                // The WHERE repeats the closed-cash condition. If another workstation opened the
                // cash between the read and this update, no row changes and the refusal below
                // follows.
                const int changed = db.exec(u"UPDATE EMPRESA SET CAIXA = :RET, DATA = :DATA, HORA = :HORA, "
                                            "VALOR = :VALOR WHERE CAIXA IS NULL OR CAIXA = 0"_s,
                                            {{"RET", numero},
                                             {"DATA", now.date()},
                                             {"HORA", now.time()},
                                             {"VALOR", amount.toVariant()}});
                if (changed < 1)
                    throw Refusal(u"o caixa foi aberto por outro terminal ao mesmo tempo."_s);
                // The CAIXA row gets the full date and time in one column, while EMPRESA keeps
                // them apart. The operator's name is cut to the column's width.
                db.exec(u"INSERT INTO CAIXA (ID, DATA, ATEND, VALOR) VALUES (:ID, :DATA, :ATEND, :VALOR)"_s,
                        {{"ID", numero}, {"DATA", now}, {"ATEND", operador.left(widths::Operador)}, {"VALOR", amount.toVariant()}});
                // The log line is written in the same transaction, so it commits or rolls back
                // together with the opening.
                ActivityLog::write(db, cashOpenLogLine(numero, amount));
                tx.commit();
                return numero;
            },
            u"o caixa foi aberto por outro terminal ao mesmo tempo."_s);
    } catch (const Refusal &r) {
        // Every refusal reaches the caller starting with "O caixa não foi aberto." followed by a
        // line break and the reason.
        throw Refusal(u"O caixa não foi aberto.\n"_s + r.message());
    }
}

void writeFinancial(Database &db, const FinancialEntry &entry)
{
    // The ID comes from the FINANCEIRO generator inside the statement itself. Nothing is committed
    // here; the caller's transaction decides.
    const QTime now = clock::nowWhole().time();
    db.exec(u"INSERT INTO FINANCEIRO (ID, DATA, HORA, HISTORICO, ATENDENTE, VALOR, NOTA, PERMANENCIA, CAIXA) "
            "VALUES (GEN_ID(FINANCEIRO, 1), :DATA, :HORA, :HISTORICO, :ATENDENTE, :VALOR, :NOTA, :PERMANENCIA, "
            ":CAIXA)"_s,
            {{"DATA", clock::today()},
             {"HORA", now},
             {"HISTORICO", entry.historico},
             {"ATENDENTE", entry.atendente},
             {"VALOR", entry.valor.toVariant()},
             {"NOTA", entry.nota},
             {"PERMANENCIA", entry.permanencia},
             {"CAIXA", entry.caixa}});
}

void closeCash(Database &db, int shownNumber)
{
    // With no count and no expected amount to compare, this closing is never refused because a
    // receipt arrived after the window opened.
    closeCash(db, shownNumber, CashCount{std::nullopt, session().operatorName, std::nullopt});
}

Money closeCash(Database &db, int shownNumber, const CashCount &count)
{
    // Set only after a commit. A rerun of the lambda overwrites it, so the value returned is the
    // one from the attempt that committed.
    Money written;
    if (count.contado)
        checkAmount(count.contado->reais(), countedCaption());
    // A payment or another workstation holding the company row makes ours
    // conflict once it commits: read again from a fresh start, which then
    // holds what it wrote (a payment lands in this movement before it
    // closes; a closing elsewhere is told below).
    retryOnConflict(
        db,
        [&] {
            Transaction tx(db);
            const ResultSet e = db.select(u"select CAIXA from EMPRESA with lock"_s);
            const int now = e.integer(0, u"CAIXA"_s);
            // A CAIXA of 0 means another workstation already closed this movement.
            if (now == 0)
                throw Refusal(u"O caixa número %1 já foi fechado em outro terminal. Nada foi alterado."_s.arg(
                    fourDigits(shownNumber)));
            // A nonzero CAIXA other than the shown one means the shown movement was closed and a
            // new one opened.
            if (now != shownNumber)
                throw Refusal(
                    u"O caixa número %1 já foi fechado em outro terminal, e o caixa aberto agora é o "
                    "número %2. Nada foi alterado."_s.arg(fourDigits(shownNumber), fourDigits(now)));
            // Under the company row's lock no payment can land in this
            // movement any more: the figures read now are the final ones.
            const CashFigures f = cashFigures(db, shownNumber, now);
            // The check applies only when the window passed the amount it showed. For example,
            // 100,00 shown against 150,00 now is refused and nothing is written.
            if (count.esperadoMostrado && *count.esperadoMostrado != f.esperado)
                throw Refusal(
                    u"Entrou um recebimento neste caixa depois que a janela foi aberta: o esperado em "
                    "dinheiro agora é %1 (era %2). Nada foi alterado; confira e feche de novo."_s.arg(
                        f.esperado.text(), count.esperadoMostrado->text()));
            db.exec(u"UPDATE EMPRESA SET CAIXA = 0, DATA = null, HORA = null, VALOR = 0"_s);
            const QDateTime moment = clock::now();
            db.exec(
                u"update CAIXA set FECHAMENTO = :fechamento, OPERADOR_FECHA = :operador, "
                "ESPERADO = :esperado, CONTADO = :contado where ID = :id"_s,
                {{"fechamento", QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(),
                                                               moment.time().second()))},
                 {"operador", count.operador.left(15)},
                 {"esperado", f.esperado.toVariant()},
                 {"contado", count.contado ? count.contado->toVariant() : QVariant(QMetaType::fromType<double>())},
                 {"id", shownNumber}});
            for (const QString &line : cashCloseLogLines(shownNumber, f.esperado, count.contado))
                ActivityLog::write(db, line);
            tx.commit();
            written = f.esperado;
        },
        u"O caixa foi alterado por outro terminal ao mesmo tempo. Nada foi alterado; tente novamente."_s);
    return written;
}

QString blindCountOutcomeText(int numero, Money contado, Money esperado)
{
    const Money diferenca = contado - esperado;
    const QString how = diferenca.isZero() ? u"o caixa confere"_s
        : diferenca < Money() ? u"falta no caixa"_s
                              : u"sobra no caixa"_s;
    return u"Caixa número %1 fechado.\n\nContado no caixa: R$ %2\nEsperado em dinheiro: R$ %3\n"
           "Diferença: R$ %4 (%5)"_s.arg(fourDigits(numero), contado.text(), esperado.text(), diferenca.text(), how);
}

InDoubtWrite cashInDoubt(Database &db, bool opening, int shownNumber)
{
    InDoubtWrite w;
    if (opening) {
        w.unknown = outcomeUnknownText(u"a abertura do caixa foi gravada"_s);
        w.stillDown = u"Quando a conexão voltar, confira o estado do caixa antes de abri-lo de novo."_s;
        // The lambda holds db by reference, so the Database must outlive the returned InDoubtWrite
        // while readBack may still be called.
        w.readBack = [&db] {
            const CashState s = readCashState(db);
            // Any open movement counts as the opening having landed; its number is not compared
            // with anything.
            if (s.isOpen())
                return ReadBack{true, u"O caixa está aberto: movimento número %1."_s.arg(fourDigits(s.numero))};
            return ReadBack{false, u"O caixa não foi aberto: continua fechado."_s};
        };
    } else {
        w.unknown = outcomeUnknownText(u"o fechamento do caixa foi gravado"_s);
        w.stillDown = u"Quando a conexão voltar, confira o estado do caixa antes de fechá-lo de novo."_s;
        w.readBack = [&db, shownNumber] {
            const CashState s = readCashState(db);
            // Any number other than the shown one counts as closed. That covers 0, and also a new
            // movement opened after this one was closed.
            if (s.numero != shownNumber)
                return ReadBack{true, u"O caixa número %1 foi fechado."_s.arg(fourDigits(shownNumber))};
            return ReadBack{false, u"O caixa número %1 não foi fechado: continua aberto."_s.arg(
                                       fourDigits(shownNumber))};
        };
    }
    return w;
}

} // namespace vellamar
