// Shared pieces of the reliability tests: the house every test starts from,
// a snapshot of the rows the front-desk writes touch, the helper program
// run as another workstation, a private Firebird server that may be stopped
// and started, a TCP relay that cuts the connection after a chosen number of
// packets, and the figures line each test leaves behind.
//
// POSIX only (fork/exec through QProcess, SIGKILL, sockets): these tests run
// on Linux.
#pragma once

#include "core/app/database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace vellamar::reliability {

// The room every closing test closes, its note and what is due.
inline const char *const ClosedRoom = "0005";
constexpr int ClosedNote = 31;
constexpr double ClosedAmount = 77.5;
// Consumption lines of that room (each a product of its own, plus one
// product twice): enough statements for a closing to take a while.
constexpr int ClosedLines = 12;

struct HouseOptions
{
    bool cashOpen = true;
};

// Fills a fresh database: a category, the cash payment form, rooms
// 0001..0008 free except 0005 occupied with ClosedLines lines of consumption,
// products with stock, the cash open (movement 1, 100,00) unless told not.
void fillHouse(Database &db, const HouseOptions &options = {});

// A database file made once by the caller with fillHouse and closed, copied
// to dir/name with permissions any local server can use. Returns the path.
QString copyDatabase(const QString &from, const QString &dir, const QString &name);

// The rows the closing, the check-in, the cash and the reservations touch,
// as text: EMPRESA, QUARTOS, CONSUMO, CAIXA, FINANCEIRO, ESTFIC, PRODUTOS,
// RESERVA, RESERVATION and the activity log, with the clock's columns
// (dates, times, moments, the log's HORA) left out so a run at another
// second compares equal.
QString snapshot(Database &db);
// Waits until no other attachment is left on db's database (a killed or
// cut workstation's attachment is cleaned up by the server): its last
// request has then been carried out or dropped. False on timeout.
bool waitAlone(Database &db, int timeoutMs = 15000);
// The lines of a and b that differ, for a failure message.
QString snapshotDiff(const QString &a, const QString &b);

// The helper program (another workstation, one action) and what it said.
QString helperPath();
struct HelperResult
{
    bool finished = false; // exited on its own (no kill, no crash)
    bool crashed = false;  // died of a signal it was not sent
    QString kind;          // done, refused, dberror, unknown, openfailed, or empty
    QString detail;        // the number won, or the operator's text
    QString settledKind;   // recorded, notrecorded, down (after unknown with --settle)
    QString settledText;
    qint64 releasedUs = 0; // when it was let go (wall clock, microseconds)
    QString output;        // everything it printed, for failure messages
};

class Helper
{
public:
    explicit Helper(const QStringList &args);
    ~Helper();
    // Waits for "READY" (connected and prepared). False on timeout or exit.
    bool waitReady(int timeoutMs = 30000);
    // Waits until the helper has printed text.
    bool waitFor(const QByteArray &text, int timeoutMs = 30000);
    // Releases a helper started with --go-stdin.
    void go();
    void kill();
    // Waits for the end and reads the RESULT line.
    HelperResult finish(int timeoutMs = 60000);
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_out;
    bool m_killed = false;
};

// Whether what the helper told agrees with the database found as before or
// after its write: done means written; a refusal or a database error means
// nothing written; unknown then settled says which, or that the database is
// still out of reach (then either may hold).
bool toldAgrees(const HelperResult &r, bool isBefore, bool isAfter);
// "done", "dberror", "unknown then recorded", ...: what was told, for figures.
QString toldKind(const HelperResult &r);

// Parses what a helper printed.
HelperResult parseHelperOutput(const QByteArray &out);

// A Firebird server of the test's own on its own port, configuration and
// lock folder (tools/private-firebird.sh), stopped with SIGKILL and started
// again on the same port.
class PrivateServer
{
public:
    PrivateServer();
    ~PrivateServer();
    // Prepares the folder and starts; false (with why()) when it cannot run.
    bool start();
    void stop();
    bool running() const;
    quint16 port() const { return m_port; }
    // "127.0.0.1/PORT", for databaseLocation.
    QString address() const;
    QString folder() const;
    QString why() const { return m_why; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    quint16 m_port = 0;
    bool m_prepared = false;
    QString m_why;
};

// Waits until something listens on 127.0.0.1:port.
bool waitListening(quint16 port, int timeoutMs);
// A port nobody listens on now.
quint16 freePort();

// A TCP relay on 127.0.0.1 in front of a server. It forwards every read in
// both directions and counts them as packets; armed with cutAfter(n), it
// forwards n more packets and closes both sides of the connection at the
// next one, then forwards again without cutting.
class Relay
{
public:
    Relay(const QString &host, quint16 targetPort);
    ~Relay();
    quint16 port() const { return m_port; }
    void reset();          // count from zero, no cut
    void cutAfter(int n);  // count from zero, cut after n packets
    int packets() const { return m_packets.load(); }
    bool cut() const { return m_cut.load(); }

private:
    void run();
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    QString m_host;
    quint16 m_target = 0;
    std::atomic<int> m_packets{0};
    std::atomic<int> m_cutAt{-1};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Prints the figures with qInfo and appends "test: figures" to the run's
// figures file (build/reliability-figures.txt).
void recordFigures(const QString &test, const QString &figures);

// How many tries a randomized test makes: the environment variable when
// set to a positive number, else fallback.
int triesFromEnvironment(const char *variable, int fallback);

} // namespace vellamar::reliability
