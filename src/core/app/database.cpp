/*
 * Wraps one named QIBASE connection to the Firebird engine: open sets login and role, select and
 * exec prepare, bind by name and run each statement, and each driver failure becomes a DbError
 * whose operator text comes from matching the engine's message. begin, commit and rollback keep a
 * depth counter so nested Transaction scopes share one real transaction, and an inner rollback
 * makes the outer commit fail. A test hook can fail a statement or a commit at set points, and
 * runAgainAfterConflict paces retryOnConflict.
 */
#include "core/app/database.h"

#include "core/app/firebird.h"

#include <QAtomicInt>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

DbError::DbError(QString userMessage, QString engineText, QString code, QString statement)
    : std::runtime_error(userMessage.toStdString()), m_user(std::move(userMessage)),
      m_engine(std::move(engineText)), m_code(std::move(code)), m_statement(std::move(statement))
{
}

// Matches either the native code or the engine's text, so a failure that carries only one of them
// still counts.
bool DbError::isDuplicateKey() const
{
    return m_code == u"-803"_s || m_engine.contains(u"violation of PRIMARY or UNIQUE KEY"_s);
}

bool DbError::isUpdateConflict() const
{
    return m_code == u"-913"_s || m_engine.contains(u"update conflicts"_s)
        || m_engine.contains(u"deadlock"_s);
}

bool DbError::isConnectionLost() const
{
    // The code -902 alone covers many failures, so it counts only with a connection or network
    // word in the text.
    if (m_code == u"-902"_s && (m_engine.contains(u"connection"_s) || m_engine.contains(u"network"_s)))
        return true;
    return m_engine.contains(u"Error reading data from the connection"_s)
        || m_engine.contains(u"Error writing data to the connection"_s)
        || m_engine.contains(u"connection shutdown"_s) || m_engine.contains(u"connection lost"_s)
        || m_engine.contains(u"Connection is not open"_s);
}

bool isLoginRefusal(const QString &engineText)
{
    return engineText.contains(u"user name and password are not defined"_s);
}

QString describeEngineError(const QString &engineText, const QString &code)
{
    const QString t = engineText;
    // Checks run in order and the first match wins: e.g. a text holding both "Connection refused"
    // and "timed out" reads as the stopped service.
    if (t.contains(u"already opened"_s) || t.contains(u"incompatible with current"_s)
        || t.contains(u"being used"_s))
        return u"O banco de dados já está aberto em outro programa ou terminal deste computador."_s;
    if (t.contains(u"connection rejected by remote interface"_s))
        return u"O servidor recusou a conexão deste terminal (confira o endereço e se o servidor é o da casa)."_s;
    if (t.contains(u"Connection refused"_s))
        return u"O computador do endereço respondeu, mas o banco de dados não está funcionando nele "
               "(o serviço do servidor está parado ou o endereço não é o do servidor)."_s;
    if (t.contains(u"timed out"_s, Qt::CaseInsensitive) || t.contains(u"No route to host"_s)
        || t.contains(u"Network is unreachable"_s))
        return u"O servidor não foi encontrado na rede (confira o endereço e o cabo ou o Wi-Fi)."_s;
    if (t.contains(u"Unable to complete network request"_s) || t.contains(u"Failed to establish"_s))
        return u"Não foi possível conectar ao servidor de banco de dados."_s;
    if (t.contains(u"Error reading data from the connection"_s)
        || t.contains(u"Error writing data to the connection"_s)
        || t.contains(u"connection shutdown"_s) || t.contains(u"connection lost"_s)
        || t.contains(u"Connection is not open"_s))
        return u"A conexão com o banco de dados foi perdida."_s;
    if (isLoginRefusal(t))
        return u"Usuário ou senha do banco de dados não aceitos pelo servidor."_s;
    if (t.contains(u"I/O error"_s) || t.contains(u"No such file"_s) || t.contains(u"not a valid database"_s))
        return u"Não foi possível abrir o arquivo do banco de dados."_s;
    if (t.contains(u"string right truncation"_s))
        return u"Um dos textos informados é maior do que o campo permite."_s;
    if (code == u"-803"_s || t.contains(u"violation of PRIMARY or UNIQUE KEY"_s))
        return u"Já existe um registro com essa chave."_s;
    if (code == u"-913"_s || t.contains(u"update conflicts"_s) || t.contains(u"deadlock"_s))
        return u"O registro foi alterado por outro terminal ao mesmo tempo. Tente novamente."_s;
    if (t.contains(u"Table unknown"_s) || t.contains(u"Column unknown"_s))
        return u"A estrutura do banco de dados não tem uma tabela ou coluna esperada."_s;
    return u"Erro no banco de dados."_s;
}

QString connectionFailureText(const QString &engineText)
{
    if (engineText.isEmpty())
        return u"Não foi possível conectar ao servidor de banco de dados."_s;
    const QString told = describeEngineError(engineText, {});
    // When describeEngineError only gave its generic text, the connection wording replaces it, so
    // a failure to reach the server reads as such.
    return told == u"Erro no banco de dados."_s ? u"Não foi possível conectar ao servidor de banco de dados."_s : told;
}

namespace {

QString engineTextOf(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t;
}

DbError makeError(const QSqlError &e, const QString &statement)
{
    const QString engine = engineTextOf(e);
    const QString code = e.nativeErrorCode();
    return DbError(describeEngineError(engine, code), engine, code, statement);
}

// The driver gives up without an error of its own when its connection is
// already closed: say so rather than report an empty failure.
DbError failureOf(const QSqlDatabase &db, const QSqlError &e, const QString &statement)
{
    if (!e.isValid() && !db.isOpen())
        return DbError(describeEngineError(u"Connection is not open"_s, {}),
                       u"Connection is not open"_s, {}, statement);
    return makeError(e, statement);
}

bool needsRowCount(const QString &sql)
{
    // Only these statements must report a row count; exec treats a missing count as a failure just
    // for them.
    static const QRegularExpression dml(u"^\\s*(UPDATE|DELETE|INSERT|MERGE)\\b"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    // A process-wide atomic counter gives each unnamed Database its own QSqlDatabase name:
    // vellamar-1, vellamar-2 and so on.
    return u"vellamar-%1"_s.arg(counter.fetchAndAddRelaxed(1) + 1);
}

void bindAll(QSqlQuery &q, const Params &params)
{
    for (const Param &p : params)
        q.bindValue(QLatin1Char(':') + p.name, p.value);
}

} // namespace

Database::Database(const QString &connectionName)
    : m_name(connectionName.isEmpty() ? nextConnectionName() : connectionName)
{
}

Database::~Database()
{
    // Closing first rolls back any open transaction; the name is then removed so it is not left
    // registered.
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

void Database::open(const QString &location)
{
    open(location, dbLoginFor(location));
}

void Database::open(const QString &location, const DbLogin &login)
{
    // Reopening the same Database starts clean: the old connection, with any pending transaction,
    // is rolled back and closed.
    close();
    if (!QSqlDatabase::isDriverAvailable(u"QIBASE"_s))
        throw DbError(u"O driver do Firebird (QIBASE) não está instalado."_s, {}, {});
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(u"QIBASE"_s, m_name);
    db.setDatabaseName(location);
    db.setUserName(login.user);
    db.setPassword(login.password);
    db.setConnectOptions(login.role.isEmpty() ? QString() : u"ISC_DPB_SQL_ROLE_NAME=%1"_s.arg(login.role));
    m_location = location;
    m_login = login;
    // Depth and the failed mark are reset before the open, so a failed open leaves no transaction
    // state behind; m_opens grows even when the open fails.
    m_depth = 0;
    m_failed = false;
    ++m_opens;
    if (!db.open())
        throw makeError(db.lastError(), {});
    // The stored operator is put back on each new connection, since a USER_SESSION context lives
    // only in its session.
    if (!m_operator.isEmpty())
        applyOperator();
}

void Database::setOperator(const QString &name)
{
    m_operator = name;
    if (isOpen())
        applyOperator();
}

void Database::applyOperator()
{
    // A blank name makes the triggers fall back to the database user.
    const QString name = m_operator.trimmed();
    // The name goes through a bound parameter cast to varchar(60); select is used because
    // rdb$set_context is a function read from rdb$database.
    select(u"select rdb$set_context('USER_SESSION', 'VELLAMAR_OPERADOR', cast(:nome as varchar(60))) "
           "from rdb$database"_s,
           {{"nome", name}});
}

void Database::reconnect(int timeoutMs)
{
    // Location and login are copied before close, and the probe runs before open so an unreachable
    // server fails within timeoutMs.
    const QString location = m_location;
    const DbLogin login = m_login;
    close();
    const ProbeResult probe = probeDatabase(location, timeoutMs, {}, login);
    if (!probe.ok) {
        // A timeout has no engine text of its own, so "timed out" is stored in its place.
        const QString engine = probe.timedOut ? u"timed out"_s : probe.engineText;
        QString user = probe.timedOut ? u"O servidor de banco de dados não respondeu."_s
                                      : describeEngineError(engine, {});
        throw DbError(user, engine, {});
    }
    open(location, login);
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        // An open transaction is rolled back before closing, and the depth returns to zero either
        // way.
        if (m_depth > 0)
            db.rollback();
        db.close();
    }
    m_depth = 0;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

ResultSet Database::select(const QString &sql, const Params &params)
{
    QSqlDatabase db = handle();
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ++m_statements;
        if (!q.prepare(sql))
            throw failureOf(db, q.lastError(), sql);
        bindAll(q, params);
        if (!q.exec())
            throw failureOf(db, q.lastError(), sql);
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        columns.reserve(n);
        for (int i = 0; i < n; ++i)
            columns << rec.fieldName(i).trimmed();
        // An INSERT, UPDATE or DELETE ... RETURNING gives one row, and the
        // driver would hand that same row back for ever: read it once.
        static const QRegularExpression query(u"^\\s*(SELECT|WITH)\\b"_s, QRegularExpression::CaseInsensitiveOption);
        // E.g. "insert ... returning ID" does not start with SELECT or WITH, so only its first row
        // is kept.
        const bool singleton = !query.match(sql).hasMatch();
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            rows.append(std::move(row));
            if (singleton)
                break;
        }
        // q.next() returning false also ends the loop on a fetch failure, so the error is checked
        // here.
        if (q.lastError().isValid())
            throw makeError(q.lastError(), sql);
        // Leaving this scope releases the statement and ends its own
        // transaction, so the next read starts from a fresh snapshot.
        q.finish();
    }
    return ResultSet(std::move(columns), std::move(rows));
}

QVariant Database::scalar(const QString &sql, const Params &params)
{
    const ResultSet rs = select(sql, params);
    // No rows or no columns give an invalid QVariant rather than throwing.
    if (rs.isEmpty() || rs.columnCount() == 0)
        return {};
    return rs.value(0, 0);
}

int Database::exec(const QString &sql, const Params &params)
{
    QSqlDatabase db = handle();
    QSqlQuery q(db);
    ++m_statements;
    if (!q.prepare(sql))
        throw failureOf(db, q.lastError(), sql);
    bindAll(q, params);
    // Outside a transaction the driver commits each statement itself and
    // does not report a failed commit through exec(): its error is only
    // left behind, so it is read here too.
    auto fail = [&](const QSqlError &e) {
        DbError err = failureOf(db, e, sql);
        // Outside a transaction the statement commits by itself, so a lost connection there may
        // have written it already.
        if (m_depth == 0 && err.isConnectionLost())
            err.markOutcomeUnknown();
        return err;
    };
    if (!q.exec() || q.lastError().isValid())
        throw fail(q.lastError());
    if (m_hook) {
        const TestHook hook = m_hook; // a copy: the hook may replace itself
        hook(Step::StatementRan);
    }
    // Definitions have no row count (the driver complains when asked).
    static const QRegularExpression ddl(u"^\\s*(CREATE|ALTER|DROP|SET|RECREATE|COMMENT|GRANT|REVOKE)\\b"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    // Definitions get 0 without asking. E.g. an UPDATE whose count comes back -1 with no error
    // throws, while a SELECT run through exec gets 0.
    int affected = ddl.match(sql).hasMatch() ? 0 : q.numRowsAffected();
    if (affected < 0) {
        // The count is asked of the server: a lost connection shows here.
        if (q.lastError().isValid())
            throw fail(q.lastError());
        if (needsRowCount(sql))
            throw DbError(u"O banco de dados não informou quantos registros foram alterados."_s,
                          u"no row count"_s, {}, sql);
        affected = 0;
    }
    q.finish();
    return affected;
}

void Database::begin()
{
    // Only the outermost begin opens a real transaction; inner ones just raise the depth.
    if (m_depth++ > 0)
        return;
    m_failed = false;
    QSqlDatabase db = handle();
    if (!db.transaction()) {
        // The depth goes back to zero so a failed begin leaves no scope open.
        m_depth = 0;
        throw failureOf(db, db.lastError(), u"BEGIN"_s);
    }
}

void Database::commit()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0)
        return;
    QSqlDatabase db = handle();
    // An inner scope rolled back, so the whole transaction is rolled back and the outer commit
    // fails.
    if (m_failed) {
        db.rollback();
        throw DbError(u"A gravação foi cancelada por um erro anterior."_s, {}, {});
    }
    if (m_hook) {
        try {
            const TestHook hook = m_hook;
            hook(Step::BeforeCommit);
        } catch (...) {
            // A hook failure before commit rolls back, as if the connection had dropped before
            // sending.
            db.rollback();
            throw;
        }
    }
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        DbError err = failureOf(db, e, u"COMMIT"_s);
        // The request may have reached the server and been carried out
        // before the answer was lost.
        if (err.isConnectionLost())
            err.markOutcomeUnknown();
        throw err;
    }
    if (m_hook) {
        try {
            const TestHook hook = m_hook;
            hook(Step::AfterCommit);
        } catch (DbError &e) {
            // The server has accepted the commit here, so a failure from the hook cannot mean the
            // work was lost.
            e.markOutcomeUnknown();
            throw;
        }
    }
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        // An inner scope failed: the outer one may not commit.
        m_failed = true;
        return;
    }
    // Only the outermost rollback touches the server and clears the failed mark.
    m_failed = false;
    handle().rollback();
}

bool runAgainAfterConflict(int attempt, qint64 elapsedMs)
{
    // Both limits must be passed to stop: e.g. attempt 12 after 3000 ms runs again, as does
    // attempt 3 after 9000 ms, while attempt 10 after 8001 ms stops.
    if (attempt >= ConflictAttempts && elapsedMs > ConflictBudgetMs)
        return false;
    QThread::msleep(QRandomGenerator::global()->bounded(1, 6));
    return true;
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    // Rolls back only when commit() was never called; for an inner scope that marks the outer one
    // failed.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // Marked done before committing, so a commit that throws is not rolled back a second time by
    // the destructor; Database::commit already rolled back on its failures.
    m_done = true;
    m_db.commit();
}

} // namespace vellamar
