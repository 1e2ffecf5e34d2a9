#include "core/access/login.h"

#include "core/app/database.h"
#include "core/app/text.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString loginKey(const QString &text)
{
    return trimCtl(upperAZ(text));
}

static bool isBlankUser(const ResultSet &users, int r)
{
    return loginKey(users.text(r, u"NOME"_s)).isEmpty() && loginKey(users.text(r, u"SENHA"_s)).isEmpty();
}

LoginMatch matchLogin(const ResultSet &users, const QString &typedName, const QString &typedPassword)
{
    LoginMatch match;
    const QString password = loginKey(typedPassword);
    const QString name = loginKey(typedName);
    for (int r = 0; r < users.rowCount(); ++r) {
        // A row with neither name nor password (left behind by an earlier
        // version's "Novo") is nobody: it must not open the program to
        // whoever leaves both fields empty.
        if (isBlankUser(users, r))
            continue;
        if (loginKey(users.text(r, u"SENHA"_s)) != password)
            continue;
        if (loginKey(users.text(r, u"NOME"_s)) != name)
            continue;
        match.ok = true;
        match.name = users.text(r, u"NOME"_s);
        match.level = users.integer(r, u"SISTEMA"_s);
    }
    return match;
}

LoginGate::Outcome LoginGate::confirm(Database &db, const QString &typedName, const QString &typedPassword,
                                      LoginMatch *match)
{
    const LoginMatch m = matchLogin(db.select(u"select * from quillon"_s), typedName, typedPassword);
    if (match)
        *match = m;
    if (m.ok) {
        // The activity log's triggers name this operator from now on.
        db.setOperator(m.name);
        return Success;
    }
    ++m_failures;
    return m_failures > MaxFailures ? Exhausted : Failed;
}

bool hasUsers(Database &db)
{
    // Rows with neither name nor password let nobody in: a table holding
    // only such rows still needs its first user.
    return !db.select(u"select first 1 ID from QUILLON where trim(coalesce(NOME, '')) <> '' "
                      "or trim(coalesce(SENHA, '')) <> ''"_s)
                .isEmpty();
}

} // namespace vellamar
