/*
 * Keeps a table of named SharedQuery objects, each recording the last statement and result run
 * under its name, and runs the cash, room-rate and financial statements on the Database through
 * them. Every method first stores its statement, and for a select its result, on the named query,
 * so callers can read them back afterwards. The table's keys are upper case, and unknown names
 * fall back to ATUALIZA. The process-wide Session is also defined here.
 */
#include "core/app/logon.h"

#include "core/app/clock.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/app/widths.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

Session &session()
{
    // Created on the first call and shared by the whole process.
    static Session s;
    return s;
}

TLogon::TLogon(Database &db) : m_db(db)
{
    // Entries with empty SQL start with no statement.
    const std::pair<const char *, const char *> queries[] = {
        {"Atualiza", ""}, {"Atualiza2", ""}, {"Atualiza3", ""}, {"Pesquisa", ""}, {"Pesquisa2", ""},
        {"PesqBusca", ""},
        {"Clientes", "Select * from Clientes"}, {"Quillon", "select * from Quillon"},
        {"Empresa", "Select * from empresa"}, {"Reserva", "select * from RESERVA"},
        {"Categoria", "select * from Categoria"}, {"Quartos", "select * from Quartos"},
        {"TipoReserva", "select * from TipoReserva"}, {"Produtos", "select * from Produtos"},
        {"Tipos", "select * from Tipos"}, {"Fornecedor", "select * from Fornecedor"},
        {"ESTFIC", "select estfic.*,produtos.nome from ESTFIC left join produtos on estfic.codigo = produtos.codigo"},
        {"Servicos", "select * from Servicos"}, {"Consumo", "select * from consumo"},
        {"Caixa", "select * from Caixa"}, {"FINANCEIRO", "select * from FINANCEIRO"},
    };
    for (const auto &[name, sql] : queries) {
        const QString n = QString::fromLatin1(name);
        // Keys are upper case so lookups ignore case.
        m_queries[n.toUpper()] = std::make_unique<SharedQuery>(n, QString::fromLatin1(sql));
    }
}

SharedQuery &TLogon::query(const QString &name)
{
    // " quartos " finds QUARTOS; a name not in the table gets ATUALIZA.
    auto it = m_queries.find(name.trimmed().toUpper());
    if (it == m_queries.end())
        it = m_queries.find(u"ATUALIZA"_s);
    return *it->second;
}

SharedQuery &TLogon::q(const char *name)
{
    return query(QString::fromLatin1(name));
}

TLogon::RoomRates TLogon::PesqQuartoTarifas(const QString &quarto)
{
    SharedQuery &quartos = q("Quartos");
    QString sql = u"select * from quartos "_s;
    Params params;
    // With an empty room code every room is selected and the first row's category is used.
    if (!quarto.isEmpty()) {
        sql += u"\n where codigo = :codigo1"_s;
        params << Param("codigo1", quarto);
    }
    quartos.setStatement(sql);
    quartos.setResult(m_db.select(sql, params));
    const int categoria = quartos.result().integer(0, u"CATEGORIA"_s);

    SharedQuery &cat = q("Categoria");
    const QString sql2 = u"select * from categoria\n where ID = :codigo2"_s;
    cat.setStatement(sql2);
    cat.setResult(m_db.select(sql2, {{"codigo2", categoria}}));
    // All three rates come from the first category row.
    return {cat.result().number(0, u"VALOR"_s), cat.result().number(0, u"ADCIONAL"_s),
            cat.result().number(0, u"PERNOITE"_s)};
}

ResultSet TLogon::VerEmpresa()
{
    SharedQuery &e = q("Empresa");
    const QString sql = u"select * from Empresa"_s;
    e.setStatement(sql);
    e.setResult(m_db.select(sql));
    return e.result();
}

QString TLogon::periodoDe(const ResultSet &e)
{
    // A null TIPOTAXA and codes outside 0–5 give "01"; 0–3 give "01"–"04", 4 gives "06" and 5
    // gives "24".
    if (e.isNull(0, u"TIPOTAXA"_s))
        return u"01"_s;
    switch (e.integer(0, u"TIPOTAXA"_s)) {
    case 0: return u"01"_s;
    case 1: return u"02"_s;
    case 2: return u"03"_s;
    case 3: return u"04"_s;
    case 4: return u"06"_s;
    case 5: return u"24"_s;
    default: return u"01"_s;
    }
}

ResultSet TLogon::ListarCaixa()
{
    SharedQuery &c = q("Caixa");
    // At most the 60 most recent cash rows, newest first.
    const QString sql = u"SELECT FIRST 60 * FROM Caixa\nORDER BY ID DESC"_s;
    c.setStatement(sql);
    c.setResult(m_db.select(sql));
    return c.result();
}

int TLogon::AbrirNovoCaixa(double valor, const QString &operador)
{
    // A workstation that changed the company row at the same moment makes
    // ours conflict: begin again from a fresh read, which then sees its
    // work (an open cash is refused below).
    checkAmount(valor, u"Abertura com R$"_s);
    return retryOnConflict(
        m_db,
        [&] {
            Transaction tx(m_db);
            // Only a closed cash can be opened. The company row is locked in
            // this transaction before a number is drawn, so a workstation
            // that opened it meanwhile wins and no number is wasted here.
            const ResultSet e = m_db.select(u"select CAIXA from EMPRESA with lock"_s);
            if (e.isEmpty())
                throw Refusal(u"a tabela EMPRESA não tem a linha da empresa."_s);
            if (e.integer(0, u"CAIXA"_s) != 0)
                throw Refusal(u"o caixa já está aberto (número %1), aberto por outro terminal."_s.arg(
                    fourDigits(e.integer(0, u"CAIXA"_s))));

            SharedQuery &a = q("Atualiza");
            // Firebird generator increments are not undone by a rollback, which is why the locked
            // check above comes first.
            const QString genSql = u"SELECT GEN_ID(CAIXA, 1) AS TESTE FROM RDB$DATABASE"_s;
            a.setStatement(genSql);
            const int numero = variantInt(m_db.scalar(genSql));

            // The WHERE guard makes the update touch nothing if another terminal opened a cash
            // meanwhile; zero rows changed is refused.
            const QString upd =
                u"UPDATE EMPRESA SET CAIXA = :RET, DATA = :DATA, HORA = :HORA, VALOR = :VALOR "
                "WHERE CAIXA IS NULL OR CAIXA = 0"_s;
            a.setStatement(upd);
            const QDateTime now = clock::now();
            const int changed =
                m_db.exec(upd, {{"RET", numero},
                                {"DATA", now.date()},
                                {"HORA", QTime(now.time().hour(), now.time().minute(), now.time().second())},
                                {"VALOR", valor}});
            if (changed < 1)
                throw Refusal(u"o caixa foi aberto por outro terminal ao mesmo tempo."_s);

            SharedQuery &c = q("Caixa");
            const QString ins =
                u"INSERT INTO CAIXA (ID, DATA, ATEND, VALOR) VALUES (:ID, :DATA, :ATEND, :VALOR)"_s;
            c.setStatement(ins);
            // CAIXA.DATA gets the full date and time, while EMPRESA stores the date and time
            // separately.
            m_db.exec(ins, {{"ID", numero},
                            {"DATA", now},
                            {"ATEND", operador.left(widths::Operador)},
                            {"VALOR", valor}});
            // Both writes commit together or not at all.
            tx.commit();
            return numero;
        },
        u"o caixa foi aberto por outro terminal ao mesmo tempo."_s);
}

QString TLogon::AbrirCaixa(double valor, const QString &operador)
{
    // Refusals and DbErrors are turned into "OK" or "ERRO: …" text; other exceptions propagate.
    try {
        AbrirNovoCaixa(valor, operador);
        return u"OK"_s;
    } catch (const Refusal &r) {
        return u"ERRO: "_s + r.message();
    } catch (const DbError &e) {
        // The operator reads the Portuguese reason; the engine's own words
        // follow for whoever has to fix the database.
        return u"ERRO: "_s + e.userMessage()
            + (e.engineText().isEmpty() ? QString() : u" ("_s + e.engineText() + u")"_s);
    }
}

void TLogon::FecharCaixa()
{
    SharedQuery &a = q("Atualiza");
    // There is no WHERE, so every EMPRESA row is closed. The typed null variants write NULL date
    // and time.
    const QString sql = u"UPDATE EMPRESA SET CAIXA = :ret, DATA = :data, HORA = :hora, VALOR = :valor"_s;
    a.setStatement(sql);
    m_db.exec(sql, {{"ret", 0},
                    {"data", QVariant(QMetaType::fromType<QDate>())},
                    {"hora", QVariant(QMetaType::fromType<QTime>())},
                    {"valor", 0.0}});
}

int TLogon::GeraNota()
{
    SharedQuery &a = q("Atualiza3");
    // Draws the next RESERVA generator value through the GeraID table.
    const QString sql = u"SELECT GEN_ID(RESERVA,1) AS teste FROM GeraID"_s;
    a.setStatement(sql);
    a.setResult(m_db.select(sql));
    return a.result().integer(0, u"teste"_s);
}

void TLogon::GravarFinanceiro(const QString &historico, const QString &nota, const QString &atendente,
                              const QString &permanencia, double valor)
{
    // The cash number is read from EMPRESA at call time; a closed cash gives 0.
    GravarFinanceiro(historico, nota, atendente, permanencia, valor, VerEmpresa().integer(0, u"CAIXA"_s));
}

void TLogon::GravarFinanceiro(const QString &historico, const QString &nota, const QString &atendente,
                              const QString &permanencia, double valor, int caixa)
{
    bool ok = false;
    // A note that does not parse as an integer is stored as 0.
    int notaNum = trimCtl(nota).toInt(&ok);
    if (!ok)
        notaNum = 0;
    SharedQuery &f = q("FINANCEIRO");
    const QString sql = u"INSERT INTO FINANCEIRO (ID, DATA, HORA, HISTORICO, ATENDENTE, VALOR, NOTA, PERMANENCIA, CAIXA) "
                        "VALUES (GEN_ID(FINANCEIRO, 1), :DATA, :HORA, :HISTORICO, :ATENDENTE, :VALOR, :NOTA, :PERMANENCIA,  :CAIXA)"_s;
    f.setStatement(sql);
    // DATA and HORA come from two separate clock reads.
    const QTime now = clock::now().time();
    m_db.exec(sql, {{"DATA", clock::today()},
                    {"HORA", QTime(now.hour(), now.minute(), now.second())},
                    {"HISTORICO", historico},
                    {"ATENDENTE", atendente},
                    {"VALOR", valor},
                    {"NOTA", notaNum},
                    {"PERMANENCIA", permanencia},
                    {"CAIXA", caixa}});
}

ResultSet TLogon::ExecutaSQL(const QString &consulta, const QString &comando, const QString &acao)
{
    // The list omits PESQBUSCA, QUILLON, CONSUMO, CAIXA and FINANCEIRO, so a call naming any of
    // them records under ATUALIZA.
    static const char *const known[] = {"ATUALIZA2", "ATUALIZA3", "PESQUISA", "PESQUISA2", "EMPRESA",
                                        "CLIENTES", "QUARTOS", "RESERVA", "CATEGORIA", "TIPORESERVA",
                                        "PRODUTOS", "TIPOS", "FORNECEDOR", "ESTFIC", "SERVICOS"};
    const QString upper = consulta.trimmed().toUpper();
    QString chosen = u"ATUALIZA"_s;
    for (const char *k : known) {
        if (upper == QLatin1String(k))
            chosen = upper;
    }
    SharedQuery &sq = query(chosen);
    sq.setStatement(comando);
    const QString action = acao.trimmed().toUpper();
    // OPEN selects and stores the result; EXEC runs the statement without storing a result. Any
    // other action only records the statement. Both of those return an empty ResultSet.
    if (action == u"OPEN"_s) {
        sq.setResult(m_db.select(comando));
        return sq.result();
    }
    if (action == u"EXEC"_s)
        m_db.exec(comando);
    return {};
}

} // namespace vellamar
