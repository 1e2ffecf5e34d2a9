// Opening the connection at start-up: local file, server, unreachable
// server with TFormErro, and a server that accepts and never answers.
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/session.h"
#include "gui/app/formerro.h"
#include "gui/app/prompts.h"
#include "gui/app/startup.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

namespace {

// Answers TFormErro with the given button and records what was shown.
struct ErroAnswer
{
    QString button;
    QStringList shown;
    Prompts::Handler handler()
    {
        return [this](const PromptRequest &r) -> std::optional<QString> {
            shown << r.title;
            if (r.kind == PromptRequest::Window) {
                if (auto *erro = qobject_cast<TFormErro *>(r.window)) {
                    shown << erro->findChild<QLabel *>(u"Label2"_s)->text();
                    QTest::mouseClick(erro->findChild<QPushButton *>(button), Qt::LeftButton);
                    return QString::number(erro->result());
                }
            }
            return u"S"_s;
        };
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Prompts::clearHandler(); }

    void newHomeGetsADatabase()
    {
        test::TempHome home;
        Database db;
        QCOMPARE(openConnection(db, home.path()), ConnectOutcome::Opened);
        QVERIFY(QFile::exists(home.databaseFile()));
        QVERIFY(session().serverAddress.isEmpty());
        QCOMPARE(db.select(u"select * from empresa"_s).rowCount(), 1);
        QVERIFY(runUpgrade(db).definitions.isEmpty());
    }

    void unreadableLocalFileEndsInOrder()
    {
        test::TempHome home;
        QFile f(home.databaseFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database");
        f.close();
        QStringList messages;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            messages << r.text;
            return u"S"_s;
        });
        Database db;
        QCOMPARE(openConnection(db, home.path(), 15000), ConnectOutcome::Failed);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).contains(u"DBVellamar.FDB"_s));
        QVERIFY(messages.at(0).contains(u"Não foi possível abrir"_s));
    }

    void serverMode()
    {
        VELLAMAR_REQUIRE_SERVER();
        test::TempHome home;
        { auto made = test::freshDatabase(home, test::testServer()); }
        writeSettingsFile(home.settingsFile(), u"127.0.0.1"_s);
        Database db;
        QCOMPARE(openConnection(db, home.path()), ConnectOutcome::Opened);
        QCOMPARE(session().serverAddress, u"127.0.0.1"_s);
        QCOMPARE(db.location(), u"127.0.0.1:"_s + home.databaseFile());
        QVERIFY(runUpgrade(db).definitions.isEmpty());
    }

    void unreachableServer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("outcome");
        QTest::newRow("Conectar falls back to the local file") << u"Button2"_s << int(ConnectOutcome::Opened);
        QTest::newRow("Abortar ends") << u"Button1"_s << int(ConnectOutcome::Aborted);
    }
    void unreachableServer()
    {
        QFETCH(QString, button);
        QFETCH(int, outcome);
        test::TempHome home;
        // Nothing listens on this loopback port: refused at once.
        writeSettingsFile(home.settingsFile(), u"127.0.0.1/3059"_s);
        ErroAnswer answer{button, {}};
        Prompts::setHandler(answer.handler());
        Database db;
        QCOMPARE(int(openConnection(db, home.path(), 5000)), outcome);
        QVERIFY(answer.shown.contains(u"Banco de Dados"_s));
        QVERIFY(answer.shown.contains(u"IP do servidor : 127.0.0.1/3059"_s));
        if (outcome == int(ConnectOutcome::Opened)) {
            QCOMPARE(db.location(), home.databaseFile());
            QVERIFY(QFile::exists(home.databaseFile()));
        } else {
            QVERIFY(!db.isOpen());
        }
    }

    void terminationSignalEndsTheProgram()
    {
#ifdef Q_OS_UNIX
        // The embedded engine takes SIGTERM for itself; the program must
        // still end when the system asks, and leave a usable database.
        test::TempHome home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("VELLAMAR_BIN_DIR") + u"/vellamar"_s, {u"--home"_s, home.path()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.databaseFile()), 30000);
        QTest::qWait(1500); // the login is up
        program.terminate();
        QVERIFY2(program.waitForFinished(20000), "the program did not end on SIGTERM");
        Database db;
        db.open(home.databaseFile());
        QCOMPARE(db.select(u"select * from empresa"_s).rowCount(), 1);
#else
        QSKIP("no termination signals here");
#endif
    }

    void silentServerDoesNotFreeze()
    {
        // Accepts the connection and never says a word.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        test::TempHome home;
        writeSettingsFile(home.settingsFile(), u"127.0.0.1/%1"_s.arg(silent.serverPort()));
        ErroAnswer answer{u"Button2"_s, {}};
        Prompts::setHandler(answer.handler());
        Database db;
        QElapsedTimer t;
        t.start();
        QCOMPARE(openConnection(db, home.path(), 1500), ConnectOutcome::Opened);
        QVERIFY2(t.elapsed() < 20000, "the wait for a silent server must be bounded");
        QVERIFY(answer.shown.contains(u"Banco de Dados"_s));
        QCOMPARE(db.location(), home.databaseFile());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
