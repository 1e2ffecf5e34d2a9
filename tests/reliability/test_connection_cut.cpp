// The connection cut at every step: the helper program closes an account,
// checks a room in or opens the cash through a TCP relay in front of a
// private Firebird server, and the relay drops the connection after the
// Nth packet (every read it forwards, either way), N swept over the whole
// conversation from the first packet of the attachment to the last of the
// detachment. After each cut: no crash, the database exactly as before or
// exactly as after, and what the operator was told agrees with it (a commit
// whose answer was lost says "unknown", then reads back what was written).
#include "core/cash/cash.h"
#include "reliability.h"

#include "core/app/home.h"
#include "core/app/database.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::test;

// Every row shares one private server and one relay; the two starting files, cash closed and cash
// open, are built once in initTestCase and each try works on a fresh copy of one.
class TestConnectionCut : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateServer> m_server;
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<TempHome> m_startHome;
    QString m_cashOpen, m_cashClosed;

    // Opens the file on the server directly, not through the relay, and waits for a killed or cut
    // helper's attachment to be cleaned up first, so its last request is carried out or dropped
    // before the rows are read; on timeout it only warns and still snapshots.
    QString snapshotOf(const QString &file)
    {
        Database db;
        db.open(databaseLocation(m_server->address(), file));
        if (!waitAlone(db))
            qWarning("another attachment is still on %s", qPrintable(file));
        return snapshot(db);
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivateServer>();
        // Without a server the case fails when serverRequired() says so, and is skipped otherwise.
        if (!m_server->start()) {
            if (serverRequired())
                QFAIL(qPrintable(m_server->why()));
            QSKIP(qPrintable(m_server->why()));
        }
        m_relay = std::make_unique<Relay>(u"127.0.0.1"_s, m_server->port());
        m_startHome = std::make_unique<TempHome>();
        {
            auto db = freshDatabase(*m_startHome);
            // The house starts with the cash closed so this state can be copied before the cash is
            // opened; the inner block closes the database before the copy.
            fillHouse(*db, {.cashOpen = false});
        }
        m_cashClosed = copyDatabase(m_startHome->databaseFile(), m_startHome->path(), u"closed.fdb"_s);
        {
            Database db;
            db.open(m_startHome->databaseFile());
            Database &logon = db;
            // The same file then gets its cash opened, so open.fdb differs from closed.fdb only by
            // that opening.
            openCash(logon, 100_reais, u"MARIA"_s);
        }
        m_cashOpen = copyDatabase(m_startHome->databaseFile(), m_startHome->path(), u"open.fdb"_s);
    }

    void cleanupTestCase()
    {
        m_relay.reset();
        m_server.reset();
    }

    void cutAtEveryPacket_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("closing") << u"close"_s;
        QTest::newRow("check-in") << u"checkin"_s;
        QTest::newRow("cash opening") << u"opencash"_s;
    }
    void cutAtEveryPacket()
    {
        QFETCH(QString, action);
        TempHome work;
        // Opening the cash needs it closed; closing an account and check-in need it open.
        const QString start = action == u"opencash"_s ? m_cashClosed : m_cashOpen;
        auto argsFor = [&](const QString &file) {
            // The location names the relay's port, so every packet of the helper's conversation
            // passes through the relay, while the path is the server's own file.
            QStringList args = {u"127.0.0.1/%1:%2"_s.arg(m_relay->port()).arg(file), action};
            if (action == u"close"_s)
                args << QString::fromLatin1(ClosedRoom) << QString::number(ClosedNote) << QString::number(ClosedAmount);
            else if (action == u"checkin"_s)
                args << u"0003"_s << u"2027-03-04"_s << u"10:00:00"_s;
            else
                args << u"50"_s;
            // With --settle a helper told "unknown" reconnects and reads back, giving toldAgrees a
            // settled kind to check.
            return args << u"--settle"_s;
        };

        const QString before = snapshotOf(copyDatabase(start, work.path(), u"before.fdb"_s));
        // The whole conversation, uncut: what "after" is and how many
        // packets it takes.
        const QString wholeFile = copyDatabase(start, work.path(), u"whole.fdb"_s);
        // Reset first so packets() counts only this uncut run, attachment to detachment.
        m_relay->reset();
        HelperResult whole;
        {
            Helper h(argsFor(wholeFile));
            whole = h.finish();
        }
        QVERIFY2(whole.kind == u"done"_s, qPrintable(whole.output));
        const int packets = m_relay->packets();
        const QString after = snapshotOf(wholeFile);
        // If the action changed nothing, "before" and "after" would be equal and no cut could be
        // told apart.
        QVERIFY(after != before);

        int asBefore = 0, asAfter = 0, partial = 0, crashes = 0, contradictions = 0;
        QMap<QString, int> told;
        QStringList faults;
        // Each n cuts at one packet: cutAfter(0) drops the connection at the first packet and n =
        // packets - 1 at the last, each on its own fresh copy.
        for (int n = 0; n < packets; ++n) {
            const QString file = copyDatabase(start, work.path(), u"cut%1.fdb"_s.arg(n));
            m_relay->cutAfter(n);
            HelperResult r;
            {
                Helper h(argsFor(file));
                r = h.finish();
            }
            // Read before reset(), which clears the flag; false means the helper's conversation
            // ended before packet n.
            const bool wasCut = m_relay->cut();
            m_relay->reset();
            // A crash or hang is counted, but the database is still checked below.
            if (r.crashed || !r.finished) {
                ++crashes;
                faults << u"cut after %1 packets: crashed or hung\n%2"_s.arg(n).arg(r.output);
            }
            const QString s = snapshotOf(file);
            QFile::remove(file);
            const bool isBefore = s == before, isAfter = s == after;
            asBefore += isBefore;
            asAfter += isAfter;
            // A partial state skips the told check, since neither answer can agree with it.
            if (!isBefore && !isAfter) {
                ++partial;
                faults << u"cut after %1 packets: partial state\n%2"_s.arg(n).arg(snapshotDiff(before, s));
                continue;
            }
            const QString kind = toldKind(r);
            ++told[kind];
            if (qEnvironmentVariableIsSet("VELLAMAR_RELIABILITY_VERBOSE"))
                qInfo().noquote() << n << kind << (isAfter ? "after" : "before") << r.detail << r.settledText;
            // For example, "done" with the database as before, or "dberror" with it as after,
            // counts as a contradiction.
            const bool agrees = toldAgrees(r, isBefore, isAfter);
            if (!agrees) {
                ++contradictions;
                faults << u"cut after %1 packets (cut %2): told %3, database %4\n%5"_s.arg(n)
                              .arg(wasCut)
                              .arg(kind)
                              .arg(isAfter ? u"after"_s : u"before"_s)
                              .arg(r.output.trimmed());
            }
        }
        QStringList toldText;
        for (auto it = told.cbegin(); it != told.cend(); ++it)
            toldText << u"%1 %2"_s.arg(it.key()).arg(it.value());
        // The cut count equals the packet count, one cut per n.
        recordFigures(u"test_connection_cut"_s,
                      u"%1: conversation %2 packets, cuts %2, before %3, after %4, partial states %5, crashes %6, "
                      "contradictions %7 (told: %8)"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                          .arg(packets)
                          .arg(asBefore)
                          .arg(asAfter)
                          .arg(partial)
                          .arg(crashes)
                          .arg(contradictions)
                          .arg(toldText.join(u", "_s)));
        // The faults list goes first so a failure shows every cut's details; the counts follow as
        // named checks.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(partial, 0);
        QCOMPARE(crashes, 0);
        QCOMPARE(contradictions, 0);
    }
};

QTEST_GUILESS_MAIN(TestConnectionCut)
#include "test_connection_cut.moc"
