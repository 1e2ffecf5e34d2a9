// What the Qt driver cannot do: create a database file, and try a server
// without tying up the caller for the engine's three-minute timeout.
#pragma once

#include <QString>

#include <functional>

namespace vellamar {

// Creates an empty UTF-8 database at location (a file, or "host:path" on a
// server). Throws DbError.
void createDatabase(const QString &location);

struct ProbeResult
{
    bool ok = false;
    bool timedOut = false;
    QString engineText; // the engine's message when !ok and !timedOut
};

// Attaches to location and detaches again, on a worker thread, waiting at
// most timeoutMs. The callback, when given, is called every ~50 ms while
// waiting (the window keeps painting its "connecting" note through it).
ProbeResult probeDatabase(const QString &location, int timeoutMs,
                          const std::function<void()> &whileWaiting = {});

} // namespace vellamar
