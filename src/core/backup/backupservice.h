// The Firebird services manager, for what an SQL connection cannot do:
// stream a backup out of the engine that holds the database (a server's, or
// the embedded one in this process) and a backup back into a new database,
// and shut a database down and bring it back online around a file swap.
//
// The backup travels through the service connection itself ("stdout" and
// "stdin" of the service), so a backup of a database on a server lands on
// this workstation and a restore reads a file of this workstation: no
// shared folder and no file path on the server is needed for the data.
#pragma once

#include "core/app/refusal.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

class QIODevice;

namespace vellamar::fbservice {

// Where a database is: the server's address (trimmed; empty for the
// embedded engine) and the file's path as that engine sees it.
struct Target
{
    QString server;
    QString path;

    QString location() const;    // path, or server + ":" + path
    QString serviceName() const; // "service_mgr", or server + ":service_mgr"
};

// Bytes moved so far.
using ByteProgress = std::function<void(qint64 bytes)>;

// Streams a backup of target's database into out. Throws DbError when the
// engine fails, Cancelled when *cancel became true (checked about once a
// second and between blocks).
void backup(const Target &target, QIODevice &out, const ByteProgress &progress = {},
            const std::atomic<bool> *cancel = nullptr);

// Creates a new database at target from the backup read from in (which
// must not exist yet). Throws DbError with the engine's reason: a
// truncated or damaged backup fails here.
void restore(const Target &target, QIODevice &in, const ByteProgress &progress = {});

// Full shutdown of target's database, refused (DbError) while any
// connection is attached: no one can attach again until bringOnline.
void shutDown(const Target &target);
void bringOnline(const Target &target);

// The database's allocated size in bytes (pages times page size).
qint64 allocatedBytes(const Target &target);

// Switches off every database trigger (on connect, on a transaction, on
// DDL) of target's database without firing any: a restored database is
// looked at before anything in it may run. Throws DbError.
void switchOffDatabaseTriggers(const Target &target);

// Deletes a database through its engine (a file on a server this
// workstation cannot reach as a file). Throws DbError.
void dropDatabase(const Target &target);

} // namespace vellamar::fbservice
