/*
 * Decides which database login each location is opened with. A server location gets the house
 * login stored for this run, when one is set, and anything else gets the fixed default. The house
 * login lives in a function-local optional guarded by one function-local mutex, so setting and
 * reading it from different threads never overlap.
 */
#include "core/app/dblogin.h"

#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

QMutex &loginLock()
{
    static QMutex m;
    return m;
}

std::optional<DbLogin> &runLogin()
{
    static std::optional<DbLogin> login;
    return login;
}

} // namespace

DbLogin defaultDbLogin()
{
    return {u"SYSDBA"_s, u"tidewharf"_s, {}};
}

bool isServerLocation(const QString &location)
{
    return location.indexOf(QLatin1Char(':')) > 1;
}

DbLogin dbLoginFor(const QString &location)
{
    // Local locations never take the lock.
    if (isServerLocation(location)) {
        QMutexLocker lock(&loginLock());
        if (runLogin())
            return *runLogin();
    }
    return defaultDbLogin();
}

void setHouseDbLogin(const std::optional<DbLogin> &login)
{
    QMutexLocker lock(&loginLock());
    runLogin() = login;
}

std::optional<DbLogin> houseDbLogin()
{
    QMutexLocker lock(&loginLock());
    return runLogin();
}

} // namespace vellamar
