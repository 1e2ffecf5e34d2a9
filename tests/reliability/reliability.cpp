/*
 * Tooling for the reliability tests. It covers filling a database with rooms, products and one
 * occupied room with consumption lines, copying database files, and turning chosen tables into a
 * sorted text snapshot that can be compared and diffed. It also runs the helper program as a child
 * process, reading its `RESULT`, `RELEASED` and `SETTLED` lines and judging its answer against
 * which snapshot the database ended in. A private server is started through a shell script, and a
 * relay thread forwards TCP traffic and can drop a connection after a chosen number of reads. A
 * `Helper` is driven by `waitReady`, `go`, optionally `kill`, then `finish`.
 */
#include "core/cash/cash.h"
#include "reliability.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stays/consumption.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::reliability {

// Adds one category, one payment form and eight rooms, then occupies `ClosedRoom`, starting its
// stay. It adds `ClosedLines − 1` products (codes from 101) and `ClosedLines` consumption lines
// that cycle through them, so the last line repeats code 101. For example, with 5 lines the codes
// are 101, 102, 103, 104, 101 and the quantities cycle 1, 2, 3. The `currentStay` result is
// dereferenced, so it relies on the update having started a stay.
void fillHouse(Database &db, const HouseOptions &options)
{
    Database &logon = db;
    db.exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (1, 'SUITE', 50, 12.5)"_s);
    db.exec(u"insert into FORMAPAGA (ID, NOME, DINHEIRO) values (1, 'DINHEIRO', 1)"_s);
    for (int i = 1; i <= 8; ++i)
        db.exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO, NOTA) values (:c, :n, 1, 0, 0)"_s,
                {{"c", fourDigits(i)}, {"n", u"QUARTO %1"_s.arg(i)}});
    db.exec(u"update QUARTOS set BLOQUEADO = 1, NOTA = :nota, INICIADATA = :d, INICIAHORA = :h where CODIGO = :c"_s,
            {{"nota", ClosedNote}, {"d", QDate(2026, 12, 12)}, {"h", QTime(14, 5)}, {"c", QString::fromLatin1(ClosedRoom)}});
    for (int p = 0; p < ClosedLines - 1; ++p)
        db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL) values (:id, :codigo, :nome, 3.5, 50)"_s,
                {{"id", p + 1}, {"codigo", 101 + p}, {"nome", u"PRODUTO %1"_s.arg(101 + p)}});
    for (int l = 0; l < ClosedLines; ++l) {
        const int codigo = 101 + (l % (ClosedLines - 1));
        stays::addConsumption(db, *stays::currentStay(db, QString::fromLatin1(ClosedRoom)),
                              u"PRODUTO %1"_s.arg(codigo),
                              stays::ConsumptionEntry{codigo, double(1 + l % 3), 3.5_reais});
    }
    // Cash is opened with 100 only when the options ask for it.
    if (options.cashOpen)
        openCash(logon, 100_reais, u"MARIA"_s);
}

// Replaces any file already at the target, stops the test if the copy fails, and makes the copy
// readable and writable by owner, group and others.
QString copyDatabase(const QString &from, const QString &dir, const QString &name)
{
    const QString path = dir + u"/"_s + name;
    QFile::remove(path);
    if (!QFile::copy(from, path))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return path;
}

namespace {

// Date and time values are left out of snapshots, so times stamped when rows are written do not
// make two snapshots differ.
bool isClockValue(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime;
}

// Null prints as "null". Doubles get four decimals, so 3.5 becomes "3.5000". Byte arrays are read
// as UTF-8, and everything else is trimmed, which drops padding on fixed-width text.
QString valueText(const QVariant &v)
{
    if (v.isNull())
        return u"null"_s;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 4);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString().trimmed();
    }
}

} // namespace

// Each row becomes one line of the form "TABLE COLUMN=value ...". Tables come in a fixed order,
// and HISTORICO's `HORA` is skipped along with clock values.
QString snapshot(Database &db)
{
    static const char *const tables[] = {"EMPRESA", "QUARTOS", "CONSUMO", "CAIXA", "FINANCEIRO", "ESTFIC",
                                         "PRODUTOS", "RESERVA", "RESERVATION", "HISTORICO"};
    // Every table read in one snapshot transaction: a commit landing in
    // the middle (a killed workstation's last request still on the server)
    // shows in all of them or in none.
    Transaction tx(db);
    QStringList out;
    for (const char *table : tables) {
        const QString name = QString::fromLatin1(table);
        const ResultSet rs = db.select(u"select * from "_s + name);
        QStringList rows;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QString column = rs.columns().at(c);
                const QVariant v = rs.value(r, c);
                if (isClockValue(v) || (name == u"HISTORICO"_s && column == u"HORA"_s))
                    continue;
                cells << column + u"="_s + valueText(v);
            }
            rows << name + u" "_s + cells.join(u' ');
        }
        // Sorting within each table makes the result independent of the order `select` returns
        // rows in.
        rows.sort();
        out << rows;
    }
    tx.commit();
    return out.join(u'\n');
}

// Polls every 20 ms until no user attachment other than this connection remains. At least one
// check is made even with a zero timeout.
bool waitAlone(Database &db, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    do {
        if (variantInt(db.scalar(u"select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "and MON$SYSTEM_FLAG = 0"_s)) == 0)
            return true;
        QThread::msleep(20);
    } while (t.elapsed() < timeoutMs);
    return false;
}

QString snapshotDiff(const QString &a, const QString &b)
{
    const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
    const QSet<QString> sa(la.begin(), la.end()), sb(lb.begin(), lb.end());
    QStringList d;
    for (const QString &l : la)
        if (!sb.contains(l))
            d << u"- "_s + l;
    for (const QString &l : lb)
        if (!sa.contains(l))
            d << u"+ "_s + l;
    if (d.isEmpty() && a != b) {
        // The same lines, another count of some of them.
        for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
            if (la.value(i) != lb.value(i)) {
                d << u"line %1: - %2"_s.arg(i).arg(la.value(i)) << u"line %1: + %2"_s.arg(i).arg(lb.value(i));
                break;
            }
        }
        d << u"(%1 lines against %2)"_s.arg(la.size()).arg(lb.size());
    }
    return d.join(u'\n');
}

QString helperPath()
{
    return QString::fromUtf8(VELLAMAR_RELIABILITY_HELPER);
}

namespace {

// A child dies with the test: a test killed by its time limit leaves no
// helper and no private server behind.
void dieWithParent(QProcess &p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

// Output is merged into one channel so every marker line lands in the same buffer. The offscreen
// platform lets the helper's GUI code run without a display. The test stops if the program has not
// started within 10 s.
Helper::Helper(const QStringList &args)
{
    dieWithParent(m_process);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    m_process.setProcessEnvironment(env);
    m_process.start(helperPath(), args);
    if (!m_process.waitForStarted(10000))
        qFatal("the helper program did not start: %s", qPrintable(m_process.errorString()));
}

// A helper still running at destruction is killed and waited for up to 5 s.
Helper::~Helper()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Helper::waitReady(int timeoutMs)
{
    return waitFor("READY\n", timeoutMs);
}

// `m_out` keeps all output ever read and is never cleared, so a marker seen earlier still counts.
// Reads wait in slices of at most 200 ms. Once the process has ended, the rest of its output is
// read and checked a single time.
bool Helper::waitFor(const QByteArray &text, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!m_out.contains(text)) {
        if (m_process.state() == QProcess::NotRunning) {
            m_out += m_process.readAll();
            return m_out.contains(text);
        }
        const int left = timeoutMs - int(t.elapsed());
        if (left <= 0)
            return false;
        m_process.waitForReadyRead(std::min(left, 200));
        m_out += m_process.readAll();
    }
    return true;
}

// Sends the "go" line and waits up to 2 s for it to be written.
void Helper::go()
{
    m_process.write("go\n");
    m_process.waitForBytesWritten(2000);
}

void Helper::kill()
{
    // Recorded before the signal, so `finish` does not count the resulting crash exit as a crash.
    m_killed = true;
    ::kill(pid_t(m_process.processId()), SIGKILL);
}

// When the helper does not end in time it is killed and `finished` stays false. `crashed` is set
// for a crash exit this object did not cause, or for a normal exit with a nonzero code.
HelperResult Helper::finish(int timeoutMs)
{
    const bool ended = m_process.waitForFinished(timeoutMs);
    if (!ended) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_out += m_process.readAll();
    HelperResult r = parseHelperOutput(m_out);
    r.finished = ended && m_process.exitStatus() == QProcess::NormalExit;
    r.crashed = ended && m_process.exitStatus() == QProcess::CrashExit && !m_killed;
    if (ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() != 0)
        r.crashed = true; // an exit the helper never takes on its own
    return r;
}

// Only lines starting with `RESULT `, `RELEASED ` or `SETTLED ` are read, and a later line of the
// same kind overwrites an earlier one. The detail and settled text keep everything after the
// second word, spaces included. Kinds with no line keep their default values.
HelperResult parseHelperOutput(const QByteArray &out)
{
    HelperResult r;
    r.output = QString::fromUtf8(out);
    for (const QString &line : r.output.split(u'\n')) {
        if (line.startsWith(u"RESULT "_s)) {
            r.kind = line.section(u' ', 1, 1);
            r.detail = line.section(u' ', 2);
        } else if (line.startsWith(u"RELEASED "_s)) {
            r.releasedUs = line.section(u' ', 1, 1).toLongLong();
        } else if (line.startsWith(u"SETTLED "_s)) {
            r.settledKind = line.section(u' ', 1, 1);
            r.settledText = line.section(u' ', 2);
        }
    }
    return r;
}

// `isBefore` and `isAfter` tell whether the database matches its state before or after the
// operation. "done" must mean after, and a refusal or failure must mean before. "unknown" is
// judged by what was settled later, where "down" accepts either state. Any other kind, including
// none at all, disagrees.
bool toldAgrees(const HelperResult &r, bool isBefore, bool isAfter)
{
    if (r.kind == u"done"_s)
        return isAfter;
    if (r.kind == u"refused"_s || r.kind == u"dberror"_s || r.kind == u"openfailed"_s)
        return isBefore;
    if (r.kind == u"unknown"_s) {
        if (r.settledKind == u"recorded"_s)
            return isAfter;
        if (r.settledKind == u"notrecorded"_s)
            return isBefore;
        return r.settledKind == u"down"_s && (isBefore || isAfter);
    }
    return false;
}

// For example, "unknown then recorded"; any other kind is returned unchanged.
QString toldKind(const HelperResult &r)
{
    return r.kind == u"unknown"_s ? r.kind + u" then "_s + r.settledKind : r.kind;
}

// Opens a new socket for each connect attempt on loopback, retrying every 20 ms until the timeout.
bool waitListening(quint16 port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    do {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        if (ok)
            return true;
        QThread::msleep(20);
    } while (t.elapsed() < timeoutMs);
    return false;
}

// Binds to port 0 on loopback and returns the number the kernel chose, after closing the socket.
quint16 freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

namespace {

QString sourceDir()
{
    const QString env = qEnvironmentVariable("VELLAMAR_SOURCE_DIR");
    // The environment variable wins over the path fixed at build time.
    return env.isEmpty() ? QString::fromUtf8(VELLAMAR_RELIABILITY_SOURCE_DIR) : env;
}

} // namespace

PrivateServer::PrivateServer()
{
    dieWithParent(m_server);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
}

PrivateServer::~PrivateServer()
{
    stop();
}

QString PrivateServer::address() const
{
    // Host and port joined by "/", the form used for the server address.
    return u"127.0.0.1/%1"_s.arg(m_port);
}

QString PrivateServer::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

bool PrivateServer::running() const
{
    return m_server.state() != QProcess::NotRunning;
}

// The first call creates a temporary folder (owner rwx, others rx), picks a port and runs the
// script's "prepare" step. Later calls only rerun "run" on the same folder and port, so a
// restarted server keeps its data and address. Each failure leaves its reason in `m_why`. A server
// that does not listen within 10 s is stopped.
bool PrivateServer::start()
{
    const QString script = sourceDir() + u"/tools/private-firebird.sh"_s;
    if (!m_prepared) {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/vellamar-private-fb-XXXXXX"_s);
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
        m_port = freePort();
        QProcess prep;
        prep.setProcessChannelMode(QProcess::MergedChannels);
        prep.start(u"bash"_s, {script, u"prepare"_s, m_dir->path(), QString::number(m_port)});
        if (!prep.waitForFinished(30000) || prep.exitCode() != 0) {
            m_why = u"tools/private-firebird.sh prepare failed: "_s + QString::fromUtf8(prep.readAll());
            return false;
        }
        m_prepared = true;
    }
    m_server.start(u"bash"_s, {script, u"run"_s, m_dir->path()});
    if (!m_server.waitForStarted(10000)) {
        m_why = u"the private server did not start: "_s + m_server.errorString();
        return false;
    }
    if (!waitListening(m_port, 10000)) {
        m_why = u"the private server does not listen on port %1: %2"_s.arg(m_port).arg(
            QString::fromUtf8(m_server.readAll()));
        stop();
        return false;
    }
    return true;
}

// Sends SIGKILL, giving no chance to shut down cleanly, and waits up to 10 s.
void PrivateServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_server.processId()), SIGKILL);
    m_server.waitForFinished(10000);
}

// ---- relay ----

Relay::Relay(const QString &host, quint16 targetPort) : m_host(host), m_target(targetPort)
{
    // The listening socket is bound to an ephemeral loopback port, read back into `m_port`. The
    // wake pipe lets the destructor interrupt `poll`. The thread starts only after every field it
    // uses is set.
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0)
        qFatal("relay: cannot listen (%s)", strerror(errno));
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    if (::pipe(m_wake) != 0)
        qFatal("relay: pipe");
    m_thread = std::thread([this] { run(); });
}

Relay::~Relay()
{
    // The byte on the wake pipe makes `poll` return at once instead of after up to 500 ms. The
    // thread is joined before the descriptors it polls are closed.
    m_stop = true;
    const char c = 'x';
    [[maybe_unused]] const auto n = ::write(m_wake[1], &c, 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void Relay::reset()
{
    m_cutAt = -1;
    m_packets = 0;
    m_cut = false;
}

// The counter is cleared first so `n` counts reads from now on: `cutAfter(0)` drops the very next
// read, and `cutAfter(2)` forwards two and drops the third.
void Relay::cutAfter(int n)
{
    m_packets = 0;
    m_cut = false;
    m_cutAt = n;
}

namespace {

// Returns -1 when the connection fails. Otherwise, Nagle's delay is turned off so small requests
// are forwarded at once.
int connectTo(const QString &host, quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
}

// Loops over partial writes and retries after `EINTR`. Returns false on any other error or a
// zero-byte write.
bool writeAll(int fd, const char *data, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

} // namespace

// Each accepted client is paired with a new connection to the target, and both directions are
// stored in `peer`. A client is closed at once when the target refuses it. The 500 ms poll timeout
// makes the loop recheck `m_stop`.
void Relay::run()
{
    std::map<int, int> peer; // each side to the other
    std::vector<char> buffer(1 << 16);
    // Shuts down and closes both ends of a pair and forgets both entries.
    auto drop = [&](int fd) {
        const int other = peer[fd];
        ::shutdown(fd, SHUT_RDWR);
        ::shutdown(other, SHUT_RDWR);
        ::close(fd);
        ::close(other);
        peer.erase(fd);
        peer.erase(other);
    };
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_listen, POLLIN, 0});
        fds.push_back({m_wake[0], POLLIN, 0});
        for (const auto &[fd, other] : peer)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), 500) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                const int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                const int server = connectTo(m_host, m_target);
                if (server < 0) {
                    ::close(client);
                } else {
                    peer[client] = server;
                    peer[server] = client;
                }
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            const int fd = fds[i].fd;
            // `fds` was built before this pass, so an entry whose pair was already dropped is no
            // longer in `peer` and is skipped.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || !peer.count(fd))
                continue;
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0) {
                drop(fd);
                continue;
            }
            // Each `read` counts as one packet, across every connection, in either direction. The
            // cut happens only once, because `m_cutAt` goes back to -1.
            if (m_cutAt.load() >= 0 && m_packets.load() >= m_cutAt.load()) {
                // The cut: this packet never arrives, and both sides see
                // the connection closed.
                m_cutAt = -1;
                m_cut = true;
                drop(fd);
                continue;
            }
            ++m_packets;
            if (!writeAll(peer[fd], buffer.data(), n))
                drop(fd);
        }
    }
    // Pairs still open when the loop stops are closed.
    for (const auto &[fd, other] : peer)
        ::close(fd);
}

// Writes the line to the log and appends it to the figures file fixed at build time. If that file
// cannot be opened, only the log keeps the line.
void recordFigures(const QString &test, const QString &figures)
{
    const QString line = test + u": "_s + figures;
    qInfo().noquote() << line;
    QFile f(QString::fromUtf8(VELLAMAR_RELIABILITY_FIGURES));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + u"\n"_s).toUtf8());
}

// Falls back when the variable is unset, is not an integer, or is zero or less.
int triesFromEnvironment(const char *variable, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace vellamar::reliability
