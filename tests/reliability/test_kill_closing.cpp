// A closing killed with SIGKILL at random instants: the helper program
// closes room 0005's account (twelve consumption lines: stock exits, stock
// lowered, the payment, the room to cleaning, its consumption deleted) and
// is killed somewhere between its start and its exit, N times (40, or
// VELLAMAR_RELIABILITY_KILLS). Each time the database must be exactly as
// before the closing or exactly as after it, embedded and through the
// server.
#include "reliability.h"

#include "core/app/home.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::test;

class TestKillClosing : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_startHome;
    QString m_start; // the house, closed: every try starts from a copy

    QStringList closingArgs(const QString &location) const
    {
        return {location, u"close"_s, QString::fromLatin1(ClosedRoom), QString::number(ClosedNote),
                QString::number(ClosedAmount), u"--go-stdin"_s};
    }

    QString snapshotOf(const QString &location)
    {
        Database db;
        db.open(location);
        if (!waitAlone(db))
            qWarning("another attachment is still on %s", qPrintable(location));
        return snapshot(db);
    }

private slots:
    void initTestCase()
    {
        m_startHome = std::make_unique<TempHome>();
        auto db = freshDatabase(*m_startHome);
        fillHouse(*db);
        db->close();
        m_start = m_startHome->databaseFile();
    }

    void killedClosing_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void killedClosing()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        const QString host = server ? testServer() : QString();
        TempHome work;
        auto copy = [&](const QString &name) {
            return databaseLocation(host, copyDatabase(m_start, work.path(), name));
        };

        const QString before = snapshotOf(copy(u"before.fdb"_s));

        // The closing run to its end three times: what "after" is, and how
        // long the helper takes from its release to its answer (the kill
        // instants are spread over that, and a little beyond).
        QString after;
        qint64 longest = 0;
        for (int i = 0; i < 3; ++i) {
            const QString location = copy(u"whole%1.fdb"_s.arg(i));
            Helper h(closingArgs(location));
            QVERIFY2(h.waitReady(), "the helper never got ready");
            QElapsedTimer t;
            t.start();
            h.go();
            QVERIFY(h.waitFor("RESULT"));
            longest = std::max(longest, t.nsecsElapsed() / 1000 * 11 / 10);
            const HelperResult r = h.finish();
            QVERIFY2(r.kind == u"done"_s, qPrintable(r.output));
            const QString s = snapshotOf(location);
            if (after.isEmpty())
                after = s;
            QVERIFY2(s == after, qPrintable(snapshotDiff(after, s)));
        }
        QVERIFY(after != before);

        const int tries = triesFromEnvironment("VELLAMAR_RELIABILITY_KILLS", 40);
        const quint32 seed = quint32(qEnvironmentVariableIntValue("VELLAMAR_RELIABILITY_SEED"))
            ? quint32(qEnvironmentVariableIntValue("VELLAMAR_RELIABILITY_SEED"))
            : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int asBefore = 0, asAfter = 0, partial = 0, crashes = 0, contradictions = 0;
        QStringList faults;
        for (int i = 0; i < tries; ++i) {
            const QString location = copy(u"try.fdb"_s);
            // Every other try aims at the end of the closing, where the
            // commit is: anywhere from 70 % to 120 % of its duration.
            const qint64 instant = i % 2 == 0 ? qint64(random.bounded(quint32(longest) + 1))
                                              : longest * 7 / 10 + qint64(random.bounded(quint32(longest / 2) + 1));
            HelperResult r;
            {
                Helper h(closingArgs(location));
                QVERIFY2(h.waitReady(), "the helper never got ready");
                h.go();
                QThread::usleep(static_cast<unsigned long>(instant));
                h.kill();
                r = h.finish(20000);
            }
            if (r.crashed)
                ++crashes;
            const QString s = snapshotOf(location);
            if (s == before) {
                ++asBefore;
                // It said the account was closed, and it is not.
                if (r.kind == u"done"_s) {
                    ++contradictions;
                    faults << u"try %1 (%2 us): told done, database as before"_s.arg(i).arg(instant);
                }
            } else if (s == after) {
                ++asAfter;
            } else {
                ++partial;
                faults << u"try %1 (%2 us): partial state\n%3"_s.arg(i).arg(instant).arg(snapshotDiff(before, s));
            }
        }
        recordFigures(u"test_kill_closing"_s,
                      u"%1: tries %2, killed at 0-%3 ms (half of them near the commit), before %4, after %5, partial states %6, crashes %7, "
                      "contradictions %8 (seed %9)"_s.arg(server ? u"server"_s : u"embedded"_s)
                          .arg(tries)
                          .arg(double(longest) * 1.2 / 1000.0, 0, 'f', 1)
                          .arg(asBefore)
                          .arg(asAfter)
                          .arg(partial)
                          .arg(crashes)
                          .arg(contradictions)
                          .arg(seed));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(partial, 0);
        QCOMPARE(crashes, 0);
        QCOMPARE(asBefore + asAfter, tries);
    }
};

QTEST_GUILESS_MAIN(TestKillClosing)
#include "test_kill_closing.moc"
