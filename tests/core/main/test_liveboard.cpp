// Live board: a change committed on one connection reaches another
// connection's LiveBoard through the triggers' events, and a connection
// that dies is noticed and restored with its subscription.
#include "core/app/database.h"
#include "core/app/schema.h"
#include "core/main/liveboard.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

class TestLiveBoard : public QObject
{
    Q_OBJECT

private slots:
    void roomAndCashChangesArrive_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    // Two workstations on one database; the first one watches.
    void roomAndCashChangesArrive()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto a = freshDatabase(home, server ? testServer() : QString());
        a->exec(u"insert into quartos (codigo, nome, bloqueado) values ('0001', 'UM', 0)"_s);
        auto b = secondConnection(*a);

        LiveBoard live(*a, server);
        live.setDebounceMs(50);
        live.setHeartbeatMs(60000);
        QVERIFY(live.start());
        QVERIFY(live.isSubscribed());
        QSignalSpy rooms(&live, &LiveBoard::roomsChanged);
        QSignalSpy cash(&live, &LiveBoard::cashChanged);

        b->exec(u"update quartos set bloqueado = 1 where codigo = '0001'"_s);
        // Within about a second in practice; the bound is loose so a busy
        // machine does not fail the run.
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 5000);
        QCOMPARE(cash.count(), 0);

        // A change the board does not show posts nothing.
        rooms.clear();
        b->exec(u"update quartos set nome = 'OUTRO' where codigo = '0001'"_s);
        QTest::qWait(300);
        QCOMPARE(rooms.count(), 0);

        b->exec(u"update empresa set caixa = 5"_s);
        QTRY_VERIFY_WITH_TIMEOUT(cash.count() >= 1, 2000);

        // Uncommitted work says nothing; its commit does.
        cash.clear();
        {
            Transaction tx(*b);
            b->exec(u"update empresa set caixa = 0"_s);
            QTest::qWait(300);
            QCOMPARE(cash.count(), 0);
            tx.commit();
        }
        QTRY_VERIFY_WITH_TIMEOUT(cash.count() >= 1, 2000);
        live.stop();
    }

    void lostConnectionIsRestored_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void lostConnectionIsRestored()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        TempHome home;
        auto a = freshDatabase(home, server ? testServer() : QString());
        a->exec(u"insert into quartos (codigo, nome, bloqueado) values ('0001', 'UM', 0)"_s);
        auto b = secondConnection(*a);

        LiveBoard live(*a, server);
        live.setDebounceMs(50);
        live.setHeartbeatMs(200);
        live.setProbeTimeoutMs(2000);
        QVERIFY(live.start());
        QSignalSpy rooms(&live, &LiveBoard::roomsChanged);

        // The other workstation's administrator ends our attachment: no
        // event tells us; the heartbeat must.
        const int id = a->scalar(u"select current_connection from rdb$database"_s).toInt();
        b->exec(u"delete from mon$attachments where mon$attachment_id = :id"_s, {{"id", id}});
        // Whatever changed meanwhile comes as a full refresh after the
        // reconnection...
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 5000);
        QVERIFY(!live.isConnectionLost());
        QCOMPARE(a->scalar(u"select count(*) from quartos"_s).toInt(), 1);
        // ...and the subscription works again.
        QTRY_VERIFY_WITH_TIMEOUT(live.isSubscribed(), 2000);
        rooms.clear();
        b->exec(u"update quartos set bloqueado = 2 where codigo = '0001'"_s);
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 3000);
        live.stop();
    }

    void serverUnreachableIsReported()
    {
        // A server address where nothing listens: the heartbeat's probe
        // fails and the loss is reported once.
        Database db;
        try {
            db.open(u"127.0.0.1/3999:/tmp/vellamar-none.fdb"_s);
        } catch (const DbError &) {
        }
        LiveBoard live(db, true);
        live.setHeartbeatMs(100);
        live.setProbeTimeoutMs(1000);
        QSignalSpy lost(&live, &LiveBoard::connectionLost);
        live.start();
        QVERIFY(!live.isSubscribed());
        QTRY_VERIFY_WITH_TIMEOUT(lost.count() >= 1 || live.isConnectionLost(), 5000);
        QTest::qWait(400);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0).at(0).toString(), LiveBoard::lostMessage());
        live.stop();
    }

    void upgradeAddsMissingTriggers()
    {
        TempHome home;
        auto db = freshDatabase(home);
        db->exec(u"drop trigger AIUD_QUARTOS_AVISO"_s);
        db->exec(u"drop trigger AU_EMPRESA_CAIXA"_s);
        const UpgradeReport r = runUpgrade(*db);
        QCOMPARE(r.definitions.size(), 2);
        QVERIFY(r.definitions[0].startsWith(u"CREATE TRIGGER AIUD_QUARTOS_AVISO"_s));
        QVERIFY(r.definitions[1].startsWith(u"CREATE TRIGGER AU_EMPRESA_CAIXA"_s));
        QVERIFY(runUpgrade(*db).definitions.isEmpty());
        QCOMPARE(db->scalar(u"select count(*) from rdb$triggers where rdb$trigger_name in "
                            "('AIUD_QUARTOS_AVISO', 'AU_EMPRESA_CAIXA')"_s)
                     .toInt(),
                 2);
    }
};

QTEST_GUILESS_MAIN(TestLiveBoard)
#include "test_liveboard.moc"
