#include "core/access/login.h"

#include "core/app/database.h"
#include "core/app/logon.h"
#include "core/app/text.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString loginKey(const QString &text)
{
    return trimCtl(upperAZ(text));
}

LoginMatch matchLogin(const ResultSet &users, const QString &typedName, const QString &typedPassword)
{
    LoginMatch match;
    const QString password = loginKey(typedPassword);
    const QString name = loginKey(typedName);
    for (int r = 0; r < users.rowCount(); ++r) {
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

LoginGate::Outcome LoginGate::confirm(TLogon &logon, const QString &typedName, const QString &typedPassword,
                                      LoginMatch *match)
{
    const ResultSet users = logon.ExecutaSQL(u"Pesquisa"_s, u"select * from quillon "_s, u"open"_s);
    const LoginMatch m = matchLogin(users, typedName, typedPassword);
    logon.query(u"Pesquisa"_s).close();
    if (match)
        *match = m;
    if (m.ok)
        return Success;
    ++m_failures;
    return m_failures > MaxFailures ? Exhausted : Failed;
}

bool hasUsers(Database &db)
{
    return !db.select(u"select first 1 ID from QUILLON"_s).isEmpty();
}

} // namespace vellamar
