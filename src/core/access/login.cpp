#include "core/access/login.h"

#include "core/access/activitylog.h"
#include "core/access/passwordhash.h"
#include "core/access/passwords.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/text.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString loginKey(const QString &text)
{
    return trimCtl(upperAZ(text));
}

namespace {

QString hashOf(const ResultSet &users, int r)
{
    return users.hasColumn(u"SENHAHASH"_s) ? trimCtl(users.text(r, u"SENHAHASH"_s)) : QString();
}

// Whether the typed password (as the login compares it) opens row r.
bool opens(const ResultSet &users, int r, const QString &password, bool keepPlain, bool *byHash)
{
    const QString senha = users.text(r, u"SENHA"_s);
    const QString hash = hashOf(users, r);
    *byHash = false;
    if (holdsPlainPassword(senha) && (keepPlain || hash.isEmpty()))
        return loginKey(senha) == password;
    if (!hash.isEmpty()) {
        *byHash = true;
        return verifyPassword(password, hash);
    }
    // A user written with a name and no password at all opens with none;
    // a closed SENHA without a hash opens nothing.
    return !isClosedPlainValue(senha) && password.isEmpty();
}

constexpr int kFirstWait = 5;
constexpr int kLongestWait = 300;

void writeLog(Database &db, const QString &typedName, const QString &action)
{
    ActivityLog::write(db, action, loginKey(typedName));
}

} // namespace

LoginMatch matchLogin(const ResultSet &users, const QString &typedName, const QString &typedPassword,
                      bool keepPlain)
{
    LoginMatch match;
    const QString password = loginKey(typedPassword);
    const QString name = loginKey(typedName);
    for (int r = 0; r < users.rowCount(); ++r) {
        if (loginKey(users.text(r, u"NOME"_s)) != name)
            continue;
        // A row with neither name nor password (left behind by an earlier
        // version's "Novo") is nobody: it must not open the program to
        // whoever leaves both fields empty.
        if (name.isEmpty() && !holdsPlainPassword(users.text(r, u"SENHA"_s)) && hashOf(users, r).isEmpty())
            continue;
        bool byHash = false;
        if (!opens(users, r, password, keepPlain, &byHash))
            continue;
        match.ok = true;
        match.row = r;
        match.byHash = byHash;
        match.name = users.text(r, u"NOME"_s);
        match.level = users.integer(r, u"SISTEMA"_s);
    }
    return match;
}

int loginWaitSeconds(int failures, const QDateTime &lastFailure, const QDateTime &now)
{
    if (failures < LoginGate::FailuresBeforeWait || !lastFailure.isValid())
        return 0;
    const int wait = std::min(kFirstWait << std::min(failures - LoginGate::FailuresBeforeWait, 6), kLongestWait);
    const qint64 gone = lastFailure.secsTo(now);
    return int(std::clamp<qint64>(wait - gone, 0, wait));
}

LoginGate::Outcome LoginGate::confirm(Database &db, const QString &typedName, const QString &typedPassword,
                                      LoginMatch *match)
{
    m_wait = 0;
    const QString name = loginKey(typedName);
    const QString password = loginKey(typedPassword);
    const QDateTime now = clock::nowWhole();
    const bool keepPlain = keepsPlainPasswords(db);

    // Only the names are read for everyone; the password columns only of
    // the rows that carry the name typed.
    const ResultSet names = db.select(u"select ID, NOME from QUILLON order by ID"_s);
    ResultSet candidates;
    bool named = false;
    for (int r = 0; r < names.rowCount(); ++r) {
        if (loginKey(names.text(r, u"NOME"_s)) != name)
            continue;
        const ResultSet row = db.select(u"select ID, NOME, SENHA, SENHAHASH, SISTEMA, FALHAS, ULTIMAFALHA "
                                        "from QUILLON where ID = :ID"_s,
                                        {{"ID", names.value(r, u"ID"_s)}});
        if (row.isEmpty())
            continue;
        named = true;
        const int wait = loginWaitSeconds(row.integer(0, u"FALHAS"_s),
                                          row.value(0, u"ULTIMAFALHA"_s).toDateTime(), now);
        if (wait > 0) {
            m_wait = std::max(m_wait, wait);
            continue;
        }
        if (candidates.columnCount() == 0)
            candidates = ResultSet(row.columns(), {});
        candidates.appendRow(row.row(0));
    }

    const LoginMatch m = matchLogin(candidates, typedName, typedPassword, keepPlain);
    if (match)
        *match = m;
    if (m.ok) {
        const QString senha = candidates.text(m.row, u"SENHA"_s);
        const QString hash = trimCtl(candidates.text(m.row, u"SENHAHASH"_s));
        // The hash is made again when missing, made with fewer iterations
        // than a new one gets, or left behind by an older workstation that
        // changed the plain password alone; SENHA follows the house's choice.
        const bool rehash = hash.isEmpty() || hashIsWeak(hash) || (!m.byHash && !verifyPassword(password, hash));
        const QString newHash = rehash ? hashPassword(password) : hash;
        QString newSenha = senha;
        if (keepPlain && (!holdsPlainPassword(senha) || loginKey(senha) != password))
            newSenha = password;
        else if (!keepPlain && !isClosedPlainValue(senha))
            newSenha = closedPlainValue();
        const QVariant id = candidates.value(m.row, u"ID"_s);
        retryOnConflict(db, [&] {
            Transaction tx(db);
            db.exec(u"update QUILLON set FALHAS = 0, ULTIMAFALHA = null, SENHAHASH = :SENHAHASH, SENHA = :SENHA "
                    "where ID = :ID"_s,
                    {{"SENHAHASH", newHash}, {"SENHA", newSenha}, {"ID", id}});
            writeLog(db, typedName, u"LOGIN"_s);
            tx.commit();
        });
        // The activity log's triggers name this operator from now on, and
        // what needs full access checks this level.
        db.setOperator(m.name);
        db.setOperatorLevel(m.level);
        return Success;
    }

    retryOnConflict(db, [&] {
        Transaction tx(db);
        int worst = 0;
        for (int r = 0; r < candidates.rowCount(); ++r) {
            const int failures = candidates.integer(r, u"FALHAS"_s) + 1;
            worst = std::max(worst, failures);
            db.exec(u"update QUILLON set FALHAS = coalesce(FALHAS, 0) + 1, ULTIMAFALHA = :AGORA where ID = :ID"_s,
                    {{"AGORA", now}, {"ID", candidates.value(r, u"ID"_s)}});
        }
        if (!named)
            writeLog(db, typedName, u"LOGIN RECUSADO: USUARIO DESCONHECIDO"_s);
        else if (candidates.isEmpty())
            writeLog(db, typedName, u"LOGIN RECUSADO: EM ESPERA"_s);
        else
            writeLog(db, typedName, u"LOGIN RECUSADO: SENHA INCORRETA"_s);
        tx.commit();
        if (!candidates.isEmpty())
            m_wait = std::max(m_wait, loginWaitSeconds(worst, now, now));
    });
    ++m_failures;
    return m_failures > MaxFailures ? Exhausted : Failed;
}

QString LoginGate::waitText() const
{
    return u"Muitas tentativas sem sucesso para este usuário. Tente de novo daqui a %1 segundos."_s.arg(m_wait);
}

QString requireFullAccess(Database &db, const QString &typedName, const QString &typedPassword)
{
    LoginGate gate;
    LoginMatch match;
    if (gate.confirm(db, typedName, typedPassword, &match) != LoginGate::Success) {
        if (gate.waitSeconds() > 0)
            throw AccessRefused(gate.waitText());
        throw AccessRefused(u"Usuário ou senha incorretos."_s);
    }
    // Level 1 is the cash functions only; any other value is full access.
    if (match.level == 1)
        throw AccessRefused(u"O usuário %1 não tem acesso total ao sistema: somente um usuário com acesso total "
                            "faz backup e restauração."_s.arg(trimCtl(match.name)));
    return match.name;
}

bool hasUsers(Database &db)
{
    // Rows with neither name nor password let nobody in: a table holding
    // only such rows still needs its first user.
    return !db.select(u"select first 1 ID from QUILLON where trim(coalesce(NOME, '')) <> '' "
                      "or trim(coalesce(SENHA, '')) <> '' or trim(coalesce(SENHAHASH, '')) <> ''"_s)
                .isEmpty();
}

} // namespace vellamar
