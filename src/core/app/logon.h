// TLogon: the data module every window shares. It owns the connection and
// the named shared queries, and the routines that look up the house's row,
// room rates, open and close the cash, draw note numbers and write
// financial records. Consumption lines are the stays' own
// (core/stays/consumption.h).
//
// A shared query here keeps its last statement and its fully read result;
// no cursor stays open on the server, so what a window reads is always what
// other workstations have committed.
#pragma once

#include "core/app/database.h"
#include "core/app/resultset.h"

#include <QMap>
#include <QString>
#include <memory>

namespace vellamar {

class SharedQuery
{
public:
    explicit SharedQuery(QString name, QString initialStatement = {})
        : m_name(std::move(name)), m_statement(std::move(initialStatement)) {}
    const QString &name() const { return m_name; }
    const QString &statement() const { return m_statement; }
    bool isOpen() const { return m_open; }
    const ResultSet &result() const { return m_result; }

    void close() { m_open = false; m_result = ResultSet(); }
    void setStatement(const QString &sql) { close(); m_statement = sql; }
    void setResult(ResultSet rs) { m_result = std::move(rs); m_open = true; }

private:
    QString m_name;
    QString m_statement;
    bool m_open = false;
    ResultSet m_result;
};

class TLogon
{
public:
    explicit TLogon(Database &db);

    Database &db() { return m_db; }

    // The shared query of that name (case-insensitive); unknown names give
    // Atualiza.
    SharedQuery &query(const QString &name);

    // Look-ups.
    // The rates of the room's category from one look-up.
    struct RoomRates
    {
        double valor = 0.0;
        double adicional = 0.0;
        double pernoite = 0.0; // night price; 0 when the category sells no night
    };
    RoomRates PesqQuartoTarifas(const QString &quarto);
    ResultSet VerEmpresa();
    // The charging period of a company row already read: "01".."24".
    static QString periodoDe(const ResultSet &empresa);
    ResultSet ListarCaixa();

    // Writes.
    // Opens a new cash movement in the operator's name and gives its
    // number. Throws Refusal when the amount is outside 0 to MaxAmount
    // (numberbounds.h) or the cash is already open (another workstation),
    // and DbError when the database fails; nothing is written then.
    int AbrirNovoCaixa(double valor, const QString &operador);
    // AbrirNovoCaixa told as text: "OK", or "ERRO: " + the reason.
    QString AbrirCaixa(double valor, const QString &operador);
    void FecharCaixa();
    int GeraNota();
    // Writes one financial record. Throws DbError when the insert fails, so
    // a closing in progress is rolled back rather than losing the payment.
    void GravarFinanceiro(const QString &historico, const QString &nota, const QString &atendente,
                          const QString &permanencia, double valor);
    // The same record in the cash movement given (one already read, and
    // held, by the caller's transaction).
    void GravarFinanceiro(const QString &historico, const QString &nota, const QString &atendente,
                          const QString &permanencia, double valor, int caixa);

    // Runs one statement on a shared query by name: action "open" reads,
    // "exec" executes, anything else only sets the statement.
    ResultSet ExecutaSQL(const QString &consulta, const QString &comando, const QString &acao);

private:
    Database &m_db;
    std::map<QString, std::unique_ptr<SharedQuery>> m_queries; // upper-cased name
    SharedQuery &q(const char *name);
};

} // namespace vellamar
