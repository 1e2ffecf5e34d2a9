#include "core/app/schema.h"

#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/text.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

extern const char *const vellamarSchemaScript; // generated from db/schema.sql

namespace vellamar {

QStringList splitSqlScript(const QString &script)
{
    // Drop /* */ and -- comments, then cut on the current terminator.
    QString text = script;
    static const QRegularExpression block(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption);
    text.remove(block);
    QStringList statements;
    QString terminator = u";"_s;
    QString current;
    static const QRegularExpression setTerm(u"^\\s*SET\\s+TERM\\s+(\\S+)\\s*(\\S+)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().startsWith(u"--"_s))
            continue;
        const auto m = setTerm.match(line);
        if (m.hasMatch()) {
            QString term = m.captured(1);
            const QString old = m.captured(2);
            if (term.endsWith(old) && term.size() > old.size())
                term.chop(old.size());
            terminator = term;
            continue;
        }
        current += line + QLatin1Char('\n');
        QString trimmedEnd = current.trimmed();
        if (trimmedEnd.endsWith(terminator)) {
            trimmedEnd.chop(terminator.size());
            trimmedEnd = trimmedEnd.trimmed();
            if (!trimmedEnd.isEmpty())
                statements << trimmedEnd;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString baseSchemaScript()
{
    return QString::fromUtf8(vellamarSchemaScript);
}

void createBaseSchema(Database &db)
{
    // Definitions commit one by one: Firebird cannot use a table in the
    // transaction that created it.
    for (const QString &statement : splitSqlScript(baseSchemaScript()))
        db.exec(statement);
}

bool ensureLocalDatabase(const QString &path)
{
    if (QFile::exists(path))
        return false;
    createDatabase(path);
    try {
        Database db;
        db.open(path);
        createBaseSchema(db);
        db.close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return true;
}

namespace {

const QString catalogueQuery =
    u"select * from rdb$relation_fields  where RDB$RELATION_FIELDS.rdb$relation_name = "_s;

bool columnExists(Database &db, const QString &table, const QString &column)
{
    const QString sql = catalogueQuery + sqlQuote(table)
        + u" AND  RDB$RELATION_FIELDS.RDB$FIELD_NAME = "_s + sqlQuote(column);
    return !db.select(sql).isEmpty();
}

struct ColumnStep
{
    const char *table;
    const char *column;
    const char *type;
};

// New columns on old databases get double precision, like new databases
// do: a single-precision rate loses cents.
const ColumnStep columnSteps[] = {
    {"CATEGORIA", "ADCIONAL", "DOUBLE PRECISION"},
    {"EMPRESA", "TOLERANCA", "INTEGER"},
    {"FINANCEIRO", "PERMANENCIA", "VARCHAR(38)"},
};

} // namespace

UpgradeReport runUpgrade(Database &db)
{
    UpgradeReport report;

    // 1. Column steps: the first failure ends them, silently.
    try {
        for (const ColumnStep &step : columnSteps) {
            const QString table = QString::fromLatin1(step.table);
            const QString column = QString::fromLatin1(step.column);
            if (!columnExists(db, table, column)) {
                const QString ddl = u"ALTER TABLE "_s + table + u" ADD "_s + column + QLatin1Char(' ')
                    + QString::fromLatin1(step.type);
                report.definitions << ddl;
                db.exec(ddl);
            }
        }
    } catch (const DbError &e) {
        report.columnStepsStopped = true;
        report.columnStepsError = e.engineText().isEmpty() ? e.userMessage() : e.engineText();
    }

    // 2. The reservation map's table.
    try {
        if (db.select(catalogueQuery + sqlQuote(u"RESERVATION"_s)).isEmpty()) {
            const QStringList statements = {
                u"CREATE GENERATOR GEN_RESERVATION_ID"_s,
                u"SET GENERATOR GEN_RESERVATION_ID TO 0"_s,
                u"CREATE TABLE RESERVATION (  \n"
                "RES_ID      INTEGER NOT NULL,\n"
                "ROOM_ID     INTEGER NOT NULL, \n"
                "GUEST_NAME  VARCHAR(120), \n"
                "DATE_FROM   DATE NOT NULL, \n"
                "DATE_TO     DATE NOT NULL, \n"
                "STATUS      VARCHAR(20) DEFAULT 'ACTIVE' NOT NULL,\n"
                "CREATED_AT  TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL \n"
                ")"_s,
                u"CREATE TRIGGER BI_RESERVATION FOR RESERVATION ACTIVE BEFORE INSERT POSITION 0 AS "
                "BEGIN   IF (NEW.RES_ID IS NULL) THEN     NEW.RES_ID = GEN_ID(GEN_RESERVATION_ID, 1); END"_s,
            };
            for (const QString &ddl : statements) {
                report.definitions << ddl;
                db.exec(ddl);
            }
        }
    } catch (const DbError &e) {
        throw UpgradeError(u"Não foi possível criar a tabela do mapa de reservas (RESERVATION).\n"_s
                           + (e.engineText().isEmpty() ? e.userMessage() : e.engineText()));
    }

    // 3. The triggers that tell every workstation's board about room and
    // cash changes, taken from the creation script, on databases made
    // before them. Without them the board still refreshes on its own
    // windows, so a failure here does not stop the start.
    QStringList script; // read once, only when a trigger is missing
    for (const QString &name : {u"AIUD_QUARTOS_AVISO"_s, u"AU_EMPRESA_CAIXA"_s}) {
        try {
            if (!db.select(u"select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = :n"_s, {{"n", name}}).isEmpty())
                continue;
            if (script.isEmpty())
                script = splitSqlScript(baseSchemaScript());
            for (const QString &statement : std::as_const(script)) {
                if (statement.startsWith(u"CREATE TRIGGER "_s + name + QLatin1Char(' '))) {
                    db.exec(statement);
                    report.definitions << statement;
                }
            }
        } catch (const DbError &) {
        }
    }
    return report;
}

} // namespace vellamar
