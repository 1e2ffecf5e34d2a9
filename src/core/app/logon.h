// TLogon: the data module every window shares. It owns the connection and
// the named shared queries, and the routines that look up the house's row,
// room rates and consumption, open and close the cash, draw note numbers and
// write financial records and consumption.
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
    double PesqQuartoValor(const QString &quarto);
    double PesqQuartoAdcional(const QString &quarto);
    // Both rates of the room's category from one look-up.
    struct RoomRates
    {
        double valor = 0.0;
        double adicional = 0.0;
        double pernoite = 0.0; // night price; 0 when the category sells no night
    };
    RoomRates PesqQuartoTarifas(const QString &quarto);
    ResultSet VerEmpresa();
    QString VerPeriodo();
    // VerPeriodo's mapping on a company row already read.
    static QString periodoDe(const ResultSet &empresa);
    ResultSet VerConsumo(const QString &quarto); // adds the TOTAL column
    // A consumption line's amount, the TOTAL column: quantity times price.
    static double totalLinha(double quant, double valor) { return quant * valor; }
    // The TOTAL column of VerConsumo's lines added up, rounded to cents.
    static double totalConsumo(const ResultSet &linhas);
    ResultSet VerFichaNota(int nota);
    ResultSet ListarCaixa();
    ResultSet VerCaixa(const QString &busca);
    ResultSet ListarfINANCEIRO(const QString &busca);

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
    // codigo must hold an integer, quant be above 0 and at most
    // MaxQuantity, valor from 0 to MaxAmount (numberbounds.h); throws
    // Refusal otherwise, and nothing is written.
    void IncluirConsumo(const QString &quarto, const QString &nome, const QString &codigo,
                        double valor, double quant);
    void limpaConsumo(const QString &quarto);

    // Runs one statement on a shared query by name: action "open" reads,
    // "exec" executes, anything else only sets the statement.
    ResultSet ExecutaSQL(const QString &consulta, const QString &comando, const QString &acao);
    void FechaConsultas();

private:
    Database &m_db;
    std::map<QString, std::unique_ptr<SharedQuery>> m_queries; // upper-cased name
    SharedQuery &q(const char *name);
};

} // namespace vellamar
