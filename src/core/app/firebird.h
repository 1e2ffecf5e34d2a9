// What the Qt driver cannot do: create a database file, and try a server
// without tying up the caller for the engine's three-minute timeout.
#pragma once

#include "core/app/dblogin.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vellamar {

// Creates an empty UTF-8 database at location (a file, or "host:path" on a
// server), owned by the run's login for it. Throws DbError.
void createDatabase(const QString &location);

// The attach parameters of login (user, password, role, UTF-8), with a
// connect timeout when timeoutSeconds > 0.
std::string attachParameters(const DbLogin &login, int timeoutSeconds = 0);

struct ProbeResult
{
    bool ok = false;
    bool timedOut = false;
    QString engineText; // the engine's message when !ok and !timedOut
};

// Attaches to location and detaches again, on a worker thread, waiting at
// most timeoutMs, with login (the run's login for location when not given).
// The callback, when given, is called every ~50 ms while waiting (the
// window keeps painting its "connecting" note through it).
ProbeResult probeDatabase(const QString &location, int timeoutMs,
                          const std::function<void()> &whileWaiting = {},
                          const std::optional<DbLogin> &login = std::nullopt);

} // namespace vellamar
