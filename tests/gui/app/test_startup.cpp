// Opening the connection at start-up: local file, server, unreachable
// server with TFormErro, and a server that accepts and never answers.
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/schema.h"
#include "core/app/session.h"
#include "core/app/errorlog.h"
#include "gui/app/formerro.h"
#include "gui/app/formsetuprede.h"
#include "gui/app/prompts.h"
#include "gui/app/startup.h"
#include "support/testdb.h"
#include "support/windowdriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

namespace {

// TFormErro answered with the given button; the server address it shows is kept.
void answerErro(test::PromptAnswers &prompts, const QString &button, QString *shown)
{
    prompts.window(TFormErro::Names::window, [button, shown](test::WindowDriver &d) {
        *shown = d.label(TFormErro::Names::serverAddress);
        d.click(button);
    });
}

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
        test::PromptAnswers prompts;
        Database db;
        QCOMPARE(openConnection(db, home.path(), 15000), ConnectOutcome::Failed);
        const QStringList messages = prompts.messages();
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

    // "Conectar" with no local file asks before making an empty one ("Não"
    // standing: back to the error window); the session then says it works
    // apart. The reason is told in Portuguese, the engine's words go to the
    // error log.
    void unreachableServer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer"); // to the question before a new local file; empty: not asked
        QTest::addColumn<int>("outcome");
        QTest::newRow("Conectar, a new local file wanted")
            << QString(TFormErro::Names::connectLocal) << u"S"_s << int(ConnectOutcome::Opened);
        QTest::newRow("Conectar, no new local file: back, then Abortar")
            << QString(TFormErro::Names::connectLocal) << u"N"_s << int(ConnectOutcome::Aborted);
        QTest::newRow("Abortar ends") << QString(TFormErro::Names::abort) << QString() << int(ConnectOutcome::Aborted);
    }
    void unreachableServer()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        test::TempHome home;
        // Nothing listens on this loopback port: refused at once.
        writeSettingsFile(home.settingsFile(), u"127.0.0.1/3059"_s);
        test::PromptAnswers prompts;
        QString shown, reason;
        prompts.window(TFormErro::Names::window, [&](test::WindowDriver &d) {
            shown = d.label(TFormErro::Names::serverAddress);
            reason = d.label(TFormErro::Names::engineDetail);
            QVERIFY(d.find<QPushButton>(TFormErro::Names::configureNetwork)->isVisible());
            d.click(button);
        });
        if (answer == u"N"_s)
            answerErro(prompts, TFormErro::Names::abort, &shown);
        if (!answer.isEmpty())
            prompts.answer(answer);
        Database db;
        QCOMPARE(int(openConnection(db, home.path(), 5000)), outcome);
        QVERIFY(prompts.titles().contains(u"Banco de Dados"_s));
        QCOMPARE(shown, u"IP do servidor : 127.0.0.1/3059"_s);
        QVERIFY2(!reason.isEmpty() && !reason.contains(u"refused"_s) && !reason.contains(u"network request"_s),
                 qPrintable(reason));
        QFile log(errorLogPath(home.path()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"Conexão com o servidor 127.0.0.1/3059"_s));
        const bool asked = prompts.messages().contains(localFallbackQuestion());
        QCOMPARE(asked, !answer.isEmpty());
        if (asked)
            QCOMPARE(prompts.asked().at(1).messageKind, u"2N"_s);
        QCOMPARE(session().localFallback, outcome == int(ConnectOutcome::Opened));
        if (outcome == int(ConnectOutcome::Opened)) {
            QCOMPARE(db.location(), home.databaseFile());
            QVERIFY(QFile::exists(home.databaseFile()));
        } else {
            QVERIFY(!db.isOpen());
            QVERIFY(!QFile::exists(home.databaseFile()));
        }
    }

    // "Configurar Rede" in the error window: the address corrected, the
    // server is tried again and opened.
    void addressCorrectedFromTheErrorWindow()
    {
        VELLAMAR_REQUIRE_SERVER();
        test::TempHome home;
        { auto made = test::freshDatabase(home, test::testServer()); }
        writeSettingsFile(home.settingsFile(), u"127.0.0.1/3059"_s);
        test::PromptAnswers prompts;
        QString shown;
        answerErro(prompts, TFormErro::Names::configureNetwork, &shown);
        prompts.window(TFormSetupRede::Names::window, [](test::WindowDriver &d) {
            d.find<QRadioButton>(TFormSetupRede::Names::terminal)->setChecked(true);
            d.find<QLineEdit>(TFormSetupRede::Names::serverAddress)->setText(u"127.0.0.1"_s);
            d.click(TFormSetupRede::Names::confirm);
        });
        Database db;
        QCOMPARE(openConnection(db, home.path(), 5000), ConnectOutcome::Opened);
        QCOMPARE(session().serverAddress, u"127.0.0.1"_s);
        QCOMPARE(db.location(), u"127.0.0.1:"_s + home.databaseFile());
        QVERIFY(!session().localFallback);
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
        // Usually the login is up by now; on a busy machine the engine may
        // still be creating the file. Either way the program must end, and
        // leave the database whole or, when the signal cut its creation
        // short, not at all (the next start makes it again).
        QTest::qWait(3000);
        program.terminate();
        QVERIFY2(program.waitForFinished(20000), "the program did not end on SIGTERM");
        if (QFile::exists(home.databaseFile())) {
            Database db;
            db.open(home.databaseFile());
            QCOMPARE(db.select(u"select * from empresa"_s).rowCount(), 1);
        }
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
        test::PromptAnswers prompts;
        QString shown;
        answerErro(prompts, TFormErro::Names::connectLocal, &shown);
        Database db;
        QElapsedTimer t;
        t.start();
        QCOMPARE(openConnection(db, home.path(), 1500), ConnectOutcome::Opened);
        QVERIFY2(t.elapsed() < 20000, "the wait for a silent server must be bounded");
        QVERIFY(prompts.titles().contains(u"Banco de Dados"_s));
        QCOMPARE(db.location(), home.databaseFile());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
