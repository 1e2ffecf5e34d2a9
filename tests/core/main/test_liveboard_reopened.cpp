// A window that lost the connection while committing opens it again
// itself (to read back what the database holds). The live board's events
// were on the old attachment: its next heartbeat must subscribe on the new
// one, or the board would go deaf without anyone noticing.
#include "core/app/database.h"
#include "core/main/liveboard.h"
#include "support/testdb.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

class TestLiveBoardReopened : public QObject
{
    Q_OBJECT

private slots:
    void reopenedConnectionIsSubscribedAgain_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void reopenedConnectionIsSubscribedAgain()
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
        QSignalSpy rooms(&live, &LiveBoard::roomsChanged);

        // The attachment is cut and the window reopens the connection.
        const qlonglong old = a->scalar(u"select CURRENT_CONNECTION from RDB$DATABASE"_s).toLongLong();
        b->exec(u"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"_s, {{"id", old}});
        a->reconnect();

        // One heartbeat later the board listens again, and reloads.
        live.heartbeat();
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 5000); // the reload after subscribing
        QTest::qWait(200);
        rooms.clear();
        b->exec(u"update quartos set bloqueado = 1 where codigo = '0001'"_s);
        QTRY_VERIFY_WITH_TIMEOUT(rooms.count() >= 1, 5000);
        live.stop();
    }
};

QTEST_GUILESS_MAIN(TestLiveBoardReopened)
#include "test_liveboard_reopened.moc"
