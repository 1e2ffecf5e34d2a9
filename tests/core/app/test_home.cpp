// Settings file: which first lines give server mode and how the database
// string is built.
#include "core/app/home.h"
#include "core/app/refusal.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

// Covers how the settings file's first line is read as a server address, how the database location
// is built from it, writing that file, and which home folder is chosen.
class TestHome : public QObject
{
    Q_OBJECT
private slots:
    // Only the first line counts, and CR/LF is stripped while spaces are kept. Acceptance is not
    // length alone: "server01" has eight characters and is rejected, while "7 characters rejected"
    // shows a shorter dotted address is refused.
    void serverAddress_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("address");
        QTest::newRow("no file") << false << QByteArray() << QString();
        QTest::newRow("8 characters accepted") << true << QByteArray("10.0.0.1\r\n") << u"10.0.0.1"_s;
        QTest::newRow("7 characters rejected") << true << QByteArray("1.2.3.4\r\n") << QString();
        QTest::newRow("host name rejected") << true << QByteArray("server01\n") << QString();
        QTest::newRow("blank first line, address on the second")
            << true << QByteArray("   \r\n192.168.0.10\r\n") << QString();
        QTest::newRow("spaces kept as read") << true << QByteArray("  127.0.0.1  \nignored\n") << u"  127.0.0.1  "_s;
        QTest::newRow("no line break") << true << QByteArray("127.0.0.1") << u"127.0.0.1"_s;
        QTest::newRow("empty file") << true << QByteArray() << QString();
    }
    void serverAddress()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, content);
        QFETCH(QString, address);
        test::TempHome home;
        // The "no file" row writes nothing, so readServerAddress sees a missing file.
        if (fileExists) {
            QFile f(home.settingsFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(readServerAddress(home.settingsFile()), address);
        const QString location = databaseLocation(address, home.databaseFile());
        if (address.isEmpty())
            QCOMPARE(location, home.databaseFile());
        else
            QCOMPARE(location, address + u":"_s + home.databaseFile());
    }

    void writesOneLine()
    {
        test::TempHome home;
        writeSettingsFile(home.settingsFile(), u" 10.1.1.1"_s);
        QFile f(home.settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        // Either line ending is accepted, so the test holds on any platform's text convention. The
        // leading space must survive the round trip.
        QVERIFY(all == " 10.1.1.1\n" || all == " 10.1.1.1\r\n");
        QCOMPARE(readSettingsFirstLine(home.settingsFile()), u" 10.1.1.1"_s);
    }

    void writeFailureIsReported()
    {
        test::TempHome home;
        try {
            // The parent folders do not exist, so the write must raise a Refusal carrying a
            // message rather than fail silently.
            writeSettingsFile(home.path() + u"/no/such/folder/SetupRede.Ini"_s, u"127.0.0.1"_s);
            QFAIL("wrote into a folder that does not exist");
        } catch (const Refusal &r) {
            QVERIFY(r.message().contains(u"Não foi possível gravar"_s));
        }
    }

    void homeResolution()
    {
        // The precedence is an explicit argument first, then VELLAMAR_HOME, then defaultHome().
        qputenv("VELLAMAR_HOME", "/tmp/from-env");
        QCOMPARE(resolveHome(u"/tmp/from-cli"_s), u"/tmp/from-cli"_s);
        QCOMPARE(resolveHome(QString()), u"/tmp/from-env"_s);
        // Unset so that later checks, and other tests in the same process, do not see the value.
        qunsetenv("VELLAMAR_HOME");
        QCOMPARE(resolveHome(QString()), defaultHome());
        QVERIFY(localDatabasePath(u"/x"_s).endsWith(u"DBVellamar.FDB"_s));
        QVERIFY(settingsFilePath(u"/x"_s).endsWith(u"SetupRede.Ini"_s));
    }
};

QTEST_GUILESS_MAIN(TestHome)
#include "test_home.moc"
