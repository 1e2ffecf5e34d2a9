/*
 * Calls the Firebird client library directly. It builds an attach parameter buffer, creates a
 * database by executing a CREATE DATABASE statement, and probes a location by attaching and
 * detaching on a detached thread while the caller polls a future. Both operations take their login
 * from dbLoginFor unless the probe is handed one.
 */
#include "core/app/firebird.h"

#include "core/app/database.h"
#include "core/app/fbstatus.h"

#include <ibase.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

using fbstatus::failed;
using fbstatus::statusText;

std::string attachParameters(const DbLogin &login, int timeoutSeconds)
{
    std::string d;
    // Each item is a tag, one length byte and the value bytes.
    d.push_back(char(isc_dpb_version1));
    auto add = [&d](char tag, const std::string &value) {
        d.push_back(tag);
        d.push_back(char(value.size()));
        d += value;
    };
    add(char(isc_dpb_user_name), login.user.toStdString());
    add(char(isc_dpb_password), login.password.toStdString());
    if (!login.role.isEmpty())
        add(char(isc_dpb_sql_role_name), login.role.toStdString());
    add(char(isc_dpb_lc_ctype), "UTF8");
    // The timeout goes in as a 4-byte little-endian integer: 30 s gives the bytes 30, 0, 0, 0.
    if (timeoutSeconds > 0) {
        d.push_back(char(isc_dpb_connect_timeout));
        d.push_back(char(4));
        for (int i = 0; i < 4; ++i)
            d.push_back(char((timeoutSeconds >> (8 * i)) & 0xff));
    }
    return d;
}

void createDatabase(const QString &location)
{
    QString quoted = location;
    // Single quotes in the path are doubled so the path stays one SQL literal.
    quoted.replace(QLatin1Char('\''), u"''"_s);
    // The login is this program's own (SYSDBA, or the house's generated
    // user): its texts hold no quote, and any would be doubled.
    const DbLogin login = dbLoginFor(location);
    auto literal = [](QString t) { return t.replace(QLatin1Char('\''), u"''"_s); };
    const QString sql = u"CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 "
                        "DEFAULT CHARACTER SET UTF8"_s
                            .arg(quoted, literal(login.user), literal(login.password));
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Both handles start at 0 as the call requires; on success db refers to the new database.
    isc_dsql_execute_immediate(status, &db, &tr, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    if (failed(status)) {
        const QString engine = statusText(status);
        // The SQL code is kept as text in DbError's code field.
        throw DbError(u"Não foi possível criar o banco de dados %1: %2"_s.arg(location, engine),
                      engine, QString::number(isc_sqlcode(status)));
    }
    ISC_STATUS_ARRAY st2{};
    // The new database is detached right away and the detach status is ignored.
    if (db)
        isc_detach_database(st2, &db);
}

ProbeResult probeDatabase(const QString &location, int timeoutMs,
                          const std::function<void()> &whileWaiting, const std::optional<DbLogin> &login)
{
    const std::string loc = location.toStdString();
    // The timeout is converted to whole seconds, at least 1: 2500 ms gives 2 s, 400 ms gives 1 s.
    const std::string params = attachParameters(login ? *login : dbLoginFor(location), qMax(1, timeoutMs / 1000));
    // The promise is shared, and loc and params are captured by value, so the worker still holds
    // everything it uses after this function returns on a timeout.
    auto promise = std::make_shared<std::promise<ProbeResult>>();
    std::future<ProbeResult> future = promise->get_future();
    std::thread worker([promise, loc, params] {
        ProbeResult r;
        ISC_STATUS_ARRAY status{};
        isc_db_handle db = 0;
        isc_attach_database(status, 0, loc.c_str(), &db, short(params.size()), params.data());
        if (failed(status)) {
            r.engineText = statusText(status);
        } else {
            r.ok = true;
            ISC_STATUS_ARRAY st2{};
            isc_detach_database(st2, &db);
        }
        promise->set_value(r);
    });
    // A server that accepts and never answers keeps the worker blocked well
    // past our patience: leave it behind, it ends on its own.
    worker.detach();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // The future is polled every 50 ms, and the callback runs between polls.
        if (future.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready)
            return future.get();
        if (whileWaiting)
            whileWaiting();
    }
    // One last check after the deadline picks up a result that arrived during the final callback.
    if (future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
        return future.get();
    ProbeResult r;
    r.timedOut = true;
    return r;
}

} // namespace vellamar
