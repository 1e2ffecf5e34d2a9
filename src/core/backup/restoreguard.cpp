/*
 * Checks a restored database against the triggers the creation script makes and against object
 * kinds the script never makes, and compares house identities. The script's triggers are parsed
 * once into a map keyed by upper-cased name, holding each one's table and its whitespace-squeezed
 * body from AS on. objectsBeyondSchema reads the catalogue's user triggers and reports, for each,
 * the first way it departs from that map, then lists every user procedure, function, package, view
 * and external table. houseIdentity reads EMPRESA's first row, and sameHouse compares two such
 * identities by CNPJ digits or by name.
 */
#include "core/backup/restoreguard.h"

#include "core/app/database.h"
#include "core/app/schema.h"
#include "core/app/text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Whitespace made single, so a body compares whatever its line breaks.
QString squeezed(const QString &text)
{
    // Line breaks, tabs and runs of blanks become one space and the ends are trimmed, so "AS\n
    // BEGIN" and "AS BEGIN" compare equal.
    return text.simplified();
}

struct ScriptTrigger
{
    QString table;
    QString body; // from AS on, as the catalogue keeps it
};

// The triggers the creation script makes, by name.
const QHash<QString, ScriptTrigger> &scriptTriggers()
{
    // Built on the first call only and kept for the process; later calls return the same map.
    static const QHash<QString, ScriptTrigger> triggers = [] {
        QHash<QString, ScriptTrigger> out;
        // The lazy ".*?" stops at the first whole word AS after the table name, so the match ends
        // just past that AS. Group 1 is the trigger's name and group 2 its table.
        static const QRegularExpression head(u"^CREATE\\s+TRIGGER\\s+(\\w+)\\s+FOR\\s+(\\w+)\\b.*?\\bAS\\b"_s,
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
        for (const QString &statement : splitSqlScript(baseSchemaScript())) {
            const auto m = head.match(statement);
            if (!m.hasMatch())
                continue;
            // The catalogue keeps the source from AS on.
            const qsizetype as = m.capturedEnd(0) - 2;
            // Name and table are upper-cased so that lookups and comparisons ignore case. A second
            // CREATE TRIGGER with the same name replaces the first.
            out.insert(m.captured(1).toUpper(), {m.captured(2).toUpper(), squeezed(statement.mid(as))});
        }
        return out;
    }();
    return triggers;
}

QString cell(const ResultSet &rs, int r, const QString &column)
{
    return trimCtl(rs.text(r, column));
}

} // namespace

QStringList objectsBeyondSchema(Database &db)
{
    QStringList found;
    const ResultSet triggers = db.select(
        u"select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE "
        "from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by RDB$TRIGGER_NAME"_s);
    for (int r = 0; r < triggers.rowCount(); ++r) {
        const QString name = cell(triggers, r, u"RDB$TRIGGER_NAME"_s);
        const QString table = cell(triggers, r, u"RDB$RELATION_NAME"_s);
        // Looked up upper-cased, as the map's keys are.
        const auto ours = scriptTriggers().constFind(name.toUpper());
        // A trigger with no table is reported even when the script makes one of that name. Each
        // trigger yields at most one line, taken from the first check that fails in this order.
        if (table.isEmpty()) {
            // Fired on connecting, on a transaction's start or end, or on DDL.
            found << u"gatilho do banco de dados %1"_s.arg(name);
        } else if (ours == scriptTriggers().constEnd()) {
            found << u"gatilho %1 na tabela %2"_s.arg(name, table);
        } else if (ours->table != table.toUpper()) {
            found << u"gatilho %1 na tabela %2 (deveria estar em %3)"_s.arg(name, table, ours->table);
        } else if (squeezed(triggers.text(r, u"RDB$TRIGGER_SOURCE"_s)) != ours->body) {
            found << u"gatilho %1 na tabela %2 com conteúdo alterado"_s.arg(name, table);
        } else if (triggers.integer(r, u"RDB$TRIGGER_INACTIVE"_s) != 0) {
            found << u"gatilho %1 na tabela %2 desativado"_s.arg(name, table);
        }
    }

    // None of these is made by the creation script: any one is foreign.
    const struct
    {
        const char *what;
        const char *query;
    } others[] = {
        {"procedimento", "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0"},
        {"função", "select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                   "and RDB$MODULE_NAME is null"},
        {"função externa (UDF)", "select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                 "and RDB$MODULE_NAME is not null"},
        {"pacote", "select RDB$PACKAGE_NAME from RDB$PACKAGES where coalesce(RDB$SYSTEM_FLAG, 0) = 0"},
        {"visão", "select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                  "and RDB$VIEW_BLR is not null"},
        {"tabela externa", "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$EXTERNAL_FILE is not null"},
    };
    for (const auto &kind : others) {
        // Every row any of these queries returns becomes one line, with the kind's word and the
        // object's name from column 0.
        const ResultSet rs = db.select(QString::fromUtf8(kind.query));
        for (int r = 0; r < rs.rowCount(); ++r)
            found << u"%1 %2"_s.arg(QString::fromUtf8(kind.what), trimCtl(variantText(rs.value(r, 0))));
    }
    return found;
}

QString HouseIdentity::text() const
{
    // A name that is empty after trimming shows as "(sem nome)". The CNPJ is appended only when it
    // is not empty.
    QString out = trimCtl(name).isEmpty() ? u"(sem nome)"_s : trimCtl(name);
    if (!trimCtl(cnpj).isEmpty())
        out += u" (CNPJ %1)"_s.arg(trimCtl(cnpj));
    return out;
}

HouseIdentity houseIdentity(Database &db)
{
    // Only the first row counts. A table with no row gives an empty identity, which sameHouse
    // matches with any house.
    const ResultSet rs = db.select(u"select first 1 EMPRESA, CNPJ from EMPRESA"_s);
    if (rs.isEmpty())
        return {};
    return {trimCtl(rs.text(0, u"EMPRESA"_s)), trimCtl(rs.text(0, u"CNPJ"_s))};
}

bool sameHouse(const HouseIdentity &a, const HouseIdentity &b)
{
    static const QRegularExpression notDigit(u"\\D"_s);
    // Only the digits are kept, so "12.345.678/0001-90" and "12345678000190" compare equal.
    const QString cnpjA = QString(a.cnpj).remove(notDigit);
    const QString cnpjB = QString(b.cnpj).remove(notDigit);
    const QString nameA = trimCtl(a.name).simplified().toUpper();
    const QString nameB = trimCtl(b.name).simplified().toUpper();
    // A side with neither a name nor a CNPJ is taken for a fresh database and matches anything.
    if ((nameA.isEmpty() && cnpjA.isEmpty()) || (nameB.isEmpty() && cnpjB.isEmpty()))
        return true;
    if (!cnpjA.isEmpty() && !cnpjB.isEmpty())
        return cnpjA == cnpjB;
    // When only one side has a CNPJ, the names decide. For example, "Pousada  x" and "POUSADA X"
    // match once blanks are squeezed and case is raised.
    return nameA == nameB;
}

} // namespace vellamar
