// The one database connection and the only place that talks to the Qt
// driver. Reads come back fully fetched (ResultSet); writes run as bound
// statements; multi-statement writes go through Transaction.
#pragma once

#include "core/app/dblogin.h"
#include "core/app/refusal.h"
#include "core/app/resultset.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace vellamar {

// A database failure, with the engine's own text and a Portuguese message
// for the operator.
class DbError : public std::runtime_error
{
public:
    DbError(QString userMessage, QString engineText, QString code, QString statement = {});
    const QString &userMessage() const { return m_user; }
    const QString &engineText() const { return m_engine; }
    const QString &code() const { return m_code; }
    const QString &statement() const { return m_statement; }

    bool isDuplicateKey() const;
    bool isUpdateConflict() const;
    bool isConnectionLost() const;

    // The connection was lost while the work was being committed: the
    // server may have written it or not. The caller must read back what
    // the database holds before telling the operator anything either way.
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }
    void markOutcomeUnknown() { m_outcomeUnknown = true; }

private:
    QString m_user;
    QString m_engine;
    QString m_code;
    QString m_statement;
    bool m_outcomeUnknown = false;
};

struct Param
{
    Param(const char *n, QVariant v) : name(QString::fromLatin1(n)), value(std::move(v)) {}
    Param(QString n, QVariant v) : name(std::move(n)), value(std::move(v)) {}
    QString name;
    QVariant value;
};
using Params = QList<Param>;

// Turns an engine message into something an operator can read.
QString describeEngineError(const QString &engineText, const QString &code);

// Whether the engine refused the login itself (user or password), not the
// file or the server.
bool isLoginRefusal(const QString &engineText);

// What the operator reads when the server could not be reached, for the
// engine's text (kept in the error log, not shown): always Portuguese.
QString connectionFailureText(const QString &engineText);

class Database
{
public:
    explicit Database(const QString &connectionName = QString());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the database at location (a file path, or "host:path") with
    // the login of this run for it (dbLoginFor), or with the one given.
    // Throws DbError.
    void open(const QString &location);
    void open(const QString &location, const DbLogin &login);
    void close();
    // Opens the same location again after the connection was lost. The
    // database is tried first on a worker thread for at most timeoutMs, so
    // a server that does not answer cannot hold the caller for minutes.
    // Throws DbError when it cannot be reached.
    void reconnect(int timeoutMs = 3000);
    // How many times this connection has been opened: whoever keeps state
    // on the connection (event subscriptions) compares it to notice that
    // the connection was replaced.
    int openCount() const { return m_opens; }
    bool isOpen() const;
    QString location() const { return m_location; }
    // The engine's user name of this connection.
    QString engineUser() const { return m_login.user; }
    QString connectionName() const { return m_name; }
    QSqlDatabase handle() const;

    // Runs a statement that returns rows and reads them all.
    ResultSet select(const QString &sql, const Params &params = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    // Runs a statement that returns no rows; gives the rows it touched.
    // A statement that failed, or whose row count the engine could not
    // give, throws DbError: a count below zero is never returned.
    int exec(const QString &sql, const Params &params = {});

    bool inTransaction() const { return m_depth > 0; }

    // The operator the activity log's triggers attribute this connection's
    // writes to (the connection's USER_SESSION context VELLAMAR_OPERADOR).
    // Kept, and put back on the connection whenever it is opened again.
    // Throws DbError.
    void setOperator(const QString &name);
    QString operatorName() const { return m_operator; }
    // The access level (QUILLON.SISTEMA) of the user logged in on this
    // connection: 1 the cash functions only, anything else full access. A
    // connection nobody logged in on (a test, a command that checked its
    // user itself) has full access.
    void setOperatorLevel(int level) { m_operatorLevel = level; }
    int operatorLevel() const { return m_operatorLevel; }

    // Number of statements run since the connection was opened (for tests
    // and benchmarks that count round trips).
    qint64 statementCount() const { return m_statements; }

    // Test seam for cutting the connection at a chosen moment: called
    // after a statement of exec() ran and before its row count is asked
    // (StatementRan), and at the outermost commit just before it is sent
    // (BeforeCommit) and just after the server accepted it (AfterCommit).
    // A DbError thrown from AfterCommit is reported as a connection lost
    // after the server committed: an outcome-unknown DbError.
    enum class Step { StatementRan, BeforeCommit, AfterCommit };
    using TestHook = std::function<void(Step)>;
    void setTestHook(TestHook hook) { m_hook = std::move(hook); }

private:
    friend class Transaction;
    void begin();
    void commit();
    void rollback();

    QString m_name;
    QString m_location;
    DbLogin m_login;
    int m_depth = 0;
    bool m_failed = false;
    int m_opens = 0;
    qint64 m_statements = 0;
    TestHook m_hook;
    QString m_operator;
    int m_operatorLevel = 0;
    void applyOperator();
};

// One unit of work: everything done on the database between construction
// and commit() is written together, or not at all. Destroying it without
// commit() (an exception, an early return) rolls everything back. Nested
// scopes join the outer one.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Whether work that has just met its attempt-th update conflict, elapsedMs
// after it first started, runs again: at least ConflictAttempts times in
// all, and for as long as ConflictBudgetMs (a workstation writing one row
// after another can win it several times running). Pauses a few random
// milliseconds first, so two workstations do not meet in step again.
inline constexpr int ConflictAttempts = 10;
inline constexpr qint64 ConflictBudgetMs = 8000;
bool runAgainAfterConflict(int attempt, qint64 elapsedMs);

// The one policy for update conflicts. work opens its own Transaction; when
// it ends in an update conflict (another workstation changed or locked a
// row this work writes or locks, and committed after this work's snapshot
// began, or this work waited for it), it is run again from a fresh
// snapshot, which holds the other's work; the checks inside then see it.
// Only the outermost unit starts again: work run inside a caller's
// transaction throws the conflict on, and the caller's unit starts again
// as a whole. A write whose outcome is unknown is never run again. When
// the conflicts go on past the policy (runAgainAfterConflict), the
// operator is told `exhausted` (a Refusal) when given; else the conflict is
// thrown on.
template <class Work>
auto retryOnConflict(Database &db, Work &&work, const QString &exhausted = QString()) -> decltype(work())
{
    QElapsedTimer since;
    since.start();
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DbError &e) {
            if (!e.isUpdateConflict() || e.isOutcomeUnknown() || db.inTransaction())
                throw;
            if (!runAgainAfterConflict(attempt, since.elapsed())) {
                if (exhausted.isEmpty())
                    throw;
                throw Refusal(exhausted);
            }
        }
    }
}

} // namespace vellamar
