#include "core/app/schema.h"

#include "core/app/database.h"
#include "core/app/firebird.h"
#include "core/app/home.h"
#include "core/app/text.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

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
    // The file is made under another name and takes its own only when the
    // schema is complete: a creation cut short (a failure, the program
    // ended meanwhile) never leaves a half-made database to be opened at
    // the next start.
    const QString partial = path + u".criando"_s;
    QFile::remove(partial);
    createDatabase(partial);
    try {
        Database db;
        db.open(partial);
        createBaseSchema(db);
        db.close();
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // The engine makes the file readable by its group; the house's data is
    // this user's alone.
    makeFilePrivate(partial);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(u"Não foi possível criar o arquivo do banco de dados."_s, path, {});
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

bool tableExists(Database &db, const QString &table)
{
    return !db.select(catalogueQuery + sqlQuote(table)).isEmpty();
}

// The creation script's statements, split once per run.
const QStringList &scriptStatements()
{
    static const QStringList statements = splitSqlScript(baseSchemaScript());
    return statements;
}

// What a named object of the script is, and where the catalogue keeps it.
struct ObjectKind
{
    const char *pattern; // how its CREATE statement starts
    const char *names;   // catalogue query for every name of that kind
};

const ObjectKind generatorKind{"^CREATE\\s+(?:GENERATOR|SEQUENCE)\\s+(\\w+)",
                               "select RDB$GENERATOR_NAME from RDB$GENERATORS"};
const ObjectKind indexKind{"^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)",
                           "select RDB$INDEX_NAME from RDB$INDICES"};
const ObjectKind triggerKind{"^CREATE\\s+TRIGGER\\s+(\\w+)",
                             "select RDB$TRIGGER_NAME from RDB$TRIGGERS"};

QString createdName(const ObjectKind &kind, const QString &statement)
{
    const QRegularExpression re(QString::fromLatin1(kind.pattern), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Every name of that kind the database has, read in one query.
QSet<QString> existingNames(Database &db, const ObjectKind &kind)
{
    const ResultSet rs = db.select(QString::fromLatin1(kind.names));
    QSet<QString> names;
    for (int r = 0; r < rs.rowCount(); ++r)
        names.insert(variantText(rs.value(r, 0)).trimmed().toUpper());
    return names;
}

// The statement of the creation script that creates this object.
QString definitionOf(const ObjectKind &kind, const QString &name)
{
    for (const QString &statement : scriptStatements()) {
        if (createdName(kind, statement) == name)
            return statement;
    }
    throw UpgradeError(u"O script de criação não define %1."_s.arg(name));
}

QString tableDefinition(const QString &table)
{
    static const ObjectKind tableKind{"^CREATE\\s+TABLE\\s+(\\w+)", ""};
    return definitionOf(tableKind, table);
}

// A column's type as the creation script declares it, e.g. "VARCHAR(38)".
QString columnType(const QString &table, const QString &column)
{
    const QRegularExpression line(u"^\\s*"_s + column + u"\\s+(.+?)\\s*$"_s,
                                  QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const auto m = line.match(tableDefinition(table));
    if (!m.hasMatch())
        throw UpgradeError(u"O script de criação não define a coluna %1.%2."_s.arg(table, column));
    QString type = m.captured(1);
    if (type.endsWith(QLatin1Char(',')))
        type.chop(1);
    return type.trimmed();
}

// Columns that databases made before them lack, in the order they are
// added. Their types are the creation script's.
const char *const columnSteps[][2] = {
    {"CATEGORIA", "ADCIONAL"},
    {"EMPRESA", "TOLERANCA"},
    {"FINANCEIRO", "PERMANENCIA"},
    {"CAIXA", "FECHAMENTO"},
    {"CAIXA", "OPERADOR_FECHA"},
    {"CAIXA", "ESPERADO"},
    {"CAIXA", "CONTADO"},
    {"FORMAPAGA", "DINHEIRO"},
    {"QUARTOS", "HOSPEDE"},
    {"QUARTOS", "LIMPEZADESDE"},
    {"EMPRESA", "PERNOITE"},
    {"EMPRESA", "PERNOITEINICIO"},
    {"EMPRESA", "PERNOITEFIM"},
    {"CATEGORIA", "PERNOITE"},
    {"EMPRESA", "SENHACOMPAT"},
    {"QUILLON", "SENHAHASH"},
    {"QUILLON", "FALHAS"},
    {"QUILLON", "ULTIMAFALHA"},
    {"RESERVA", "ESTADIA"},
    {"EMPRESA", "CONTAGEMCEGA"},
    {"PRODUTOS", "MINIMO"},
};

// Triggers the script changed after databases had them, and a text only
// the new body holds.
const char *const triggerRevisions[][2] = {
    {"AIUD_RESERVATION_LOG", "'USED'"},
};

QString engineOrUser(const DbError &e)
{
    return e.engineText().isEmpty() ? e.userMessage() : e.engineText();
}

// A generator named GEN_<table>_<key> that the upgrade creates on a table
// that already has rows must start past them, or the next insert repeats a
// key.
void alignKeyGenerator(Database &db, const QString &generator, QStringList &definitions)
{
    static const QRegularExpression re(u"^GEN_(\\w+)_ID$"_s);
    const auto m = re.match(generator);
    if (!m.hasMatch() || !columnExists(db, m.captured(1), u"ID"_s))
        return;
    const qlonglong top = db.scalar(u"select coalesce(max(ID), 0) from "_s + m.captured(1)).toLongLong();
    if (top <= 0)
        return;
    const QString set = u"SET GENERATOR %1 TO %2"_s.arg(generator).arg(top);
    definitions << set;
    db.exec(set);
}

} // namespace

QString UpgradeReport::incomplete() const
{
    QStringList parts;
    if (columnStepsStopped)
        parts << columnStepsError;
    parts << problems;
    return parts.join(u"; "_s);
}

UpgradeReport runUpgrade(Database &db)
{
    UpgradeReport report;

    // 1. Column steps: the first failure ends them.
    try {
        for (const auto &step : columnSteps) {
            const QString table = QString::fromLatin1(step[0]);
            const QString column = QString::fromLatin1(step[1]);
            if (!columnExists(db, table, column)) {
                const QString ddl =
                    u"ALTER TABLE "_s + table + u" ADD "_s + column + QLatin1Char(' ') + columnType(table, column);
                report.definitions << ddl;
                db.exec(ddl);
            }
        }
    } catch (const DbError &e) {
        report.columnStepsStopped = true;
        report.columnStepsError = engineOrUser(e);
    }

    // 2. The reservation map's table, with its generator and key trigger.
    try {
        if (!tableExists(db, u"RESERVATION"_s)) {
            const QStringList statements = {
                definitionOf(generatorKind, u"GEN_RESERVATION_ID"_s),
                u"SET GENERATOR GEN_RESERVATION_ID TO 0"_s,
                tableDefinition(u"RESERVATION"_s),
                definitionOf(triggerKind, u"BI_RESERVATION"_s),
            };
            for (const QString &ddl : statements) {
                report.definitions << ddl;
                db.exec(ddl);
            }
        }
    } catch (const DbError &e) {
        throw UpgradeError(u"Não foi possível criar a tabela do mapa de reservas (RESERVATION).\n"_s
                           + engineOrUser(e));
    }

    // 2b. Tables added later that the triggers below write to (the product
    // change marks). Without one the program still works: its trigger is
    // then missing too and the product search reads the table directly.
    for (const QString &table : {u"PRODUTOS_MUDANCA"_s}) {
        try {
            if (!tableExists(db, table)) {
                const QString ddl = tableDefinition(table);
                db.exec(ddl);
                report.definitions << ddl;
            }
        } catch (const DbError &e) {
            report.problems << u"%1: %2"_s.arg(table, engineOrUser(e));
        }
    }

    // 3. Every generator, index and trigger of the creation script that the
    // database lacks (the room key, the reservation index, the triggers
    // that tell every workstation's board about room and cash changes).
    // Without them the program still works on its own workstation, so a
    // failure is reported and the start goes on.
    for (const ObjectKind *kind : {&generatorKind, &indexKind, &triggerKind}) {
        QSet<QString> present;
        try {
            present = existingNames(db, *kind);
        } catch (const DbError &e) {
            report.problems << engineOrUser(e);
            continue;
        }
        for (const QString &statement : scriptStatements()) {
            const QString name = createdName(*kind, statement);
            if (name.isEmpty() || present.contains(name))
                continue;
            try {
                db.exec(statement);
                report.definitions << statement;
                if (kind == &generatorKind)
                    alignKeyGenerator(db, name, report.definitions);
            } catch (const DbError &e) {
                report.problems << u"%1: %2"_s.arg(name, engineOrUser(e));
            }
        }
    }

    // 4. Triggers whose body the script has changed since older databases
    // got them, each told by a mark its new body holds: the older body is
    // replaced once (the reservation log tells a check-in from a
    // cancellation).
    for (const auto &[name, mark] : triggerRevisions) {
        try {
            const ResultSet rs = db.select(u"select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = :n"_s,
                                           {{"n", QString::fromLatin1(name)}});
            if (rs.isEmpty() || variantText(rs.value(0, 0)).contains(QString::fromLatin1(mark)))
                continue;
            QString statement = definitionOf(triggerKind, QString::fromLatin1(name));
            statement.replace(QRegularExpression(u"^CREATE\\s+TRIGGER"_s, QRegularExpression::CaseInsensitiveOption),
                              u"CREATE OR ALTER TRIGGER"_s);
            db.exec(statement);
            report.definitions << statement;
        } catch (const DbError &e) {
            report.problems << u"%1: %2"_s.arg(QString::fromLatin1(name), engineOrUser(e));
        }
    }
    return report;
}

} // namespace vellamar
