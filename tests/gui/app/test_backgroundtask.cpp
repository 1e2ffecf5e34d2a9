// Work in the background: whatever it throws comes back to the owner's
// thread as an outcome the window can tell, and nothing escapes the worker.
#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "gui/app/backgroundtask.h"
#include "support/testdb.h"

#include <QFile>
#include <QTest>
#include <QThread>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using vellamar::test::TempHome;

class TestBackgroundTask : public QObject
{
    Q_OBJECT

    using Kind = BackgroundTask::Outcome::Kind;

    // Runs work and waits for its outcome on this thread.
    static BackgroundTask::Outcome run(BackgroundTask &task, std::function<void()> work)
    {
        std::optional<BackgroundTask::Outcome> got;
        const QThread *ranOn = nullptr;
        if (!task.start(std::move(work), [&](const BackgroundTask::Outcome &o) {
                got = o;
                ranOn = QThread::currentThread();
            }))
            qFatal("the task did not start");
        if (!QTest::qWaitFor([&] { return got.has_value(); }, 10000))
            qFatal("the task never told its outcome");
        if (ranOn != QThread::currentThread())
            qFatal("the outcome was told on another thread");
        return *got;
    }

private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addRow("nothing") << 0 << int(Kind::Done) << QString();
        QTest::addRow("cancelled") << 1 << int(Kind::Cancelled) << QString();
        QTest::addRow("refusal") << 2 << int(Kind::Refused) << u"Não há espaço no disco."_s;
        QTest::addRow("database failure") << 3 << int(Kind::Failed) << u"Falha no banco. (disk full)"_s;
        QTest::addRow("unexpected exception") << 4 << int(Kind::Failed) << u"Erro inesperado: boom"_s;
        QTest::addRow("anything else") << 5 << int(Kind::Failed) << u"Erro inesperado."_s;
    }

    void outcomes()
    {
        QFETCH(int, thrown);
        QFETCH(int, kind);
        QFETCH(QString, text);
        TempHome home;
        session().home = home.path();
        QObject owner;
        BackgroundTask task(u"Backup"_s, &owner);
        const BackgroundTask::Outcome o = run(task, [thrown] {
            switch (thrown) {
            case 1: throw Cancelled();
            case 2: throw Refusal(u"Não há espaço no disco."_s);
            case 3: throw DbError(u"Falha no banco."_s, u"disk full"_s, u"335544344"_s);
            case 4: throw std::runtime_error("boom");
            case 5: throw 42;
            default: break;
            }
        });
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.text, text);
        QVERIFY(!task.running());
        // A database failure is written to the home's error log, as every
        // failure a window tells is.
        QFile log(errorLogPath(home.path()));
        QCOMPARE(log.exists(), thrown == 3);
        if (thrown == 3) {
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString logged = QString::fromUtf8(log.readAll());
            QVERIFY2(logged.contains(u"Backup"_s) && logged.contains(u"disk full"_s), qPrintable(logged));
        }
        session().home.clear();
    }

    // One work at a time; the next may start from the outcome of the first.
    void oneAtATimeAndChained()
    {
        QObject owner;
        BackgroundTask task(u"Backup"_s, &owner);
        std::atomic<bool> release{false};
        std::optional<BackgroundTask::Outcome> second;
        QVERIFY(task.start([&] { while (!release) QThread::msleep(1); },
                           [&](const BackgroundTask::Outcome &) {
                               QVERIFY(task.start([] {}, [&](const BackgroundTask::Outcome &o) { second = o; }));
                           }));
        QVERIFY(task.running());
        QVERIFY(!task.start([] {}, {}));
        release = true;
        QVERIFY(QTest::qWaitFor([&] { return second.has_value(); }, 10000));
        QVERIFY(second->done());
    }

    // Going away while the work runs: the work is asked to stop and waited
    // for; its outcome is never told to an owner that is gone.
    void destroyedWhileRunning()
    {
        bool told = false;
        bool sawCancel = false;
        {
            QObject owner;
            auto *task = new BackgroundTask(u"Backup"_s, &owner);
            std::atomic<bool> started{false};
            task->start(
                [&, task] {
                    started = true;
                    while (!task->cancelFlag()->load())
                        QThread::msleep(1);
                    sawCancel = true;
                    throw Cancelled();
                },
                [&](const BackgroundTask::Outcome &) { told = true; });
            QVERIFY(QTest::qWaitFor([&] { return started.load(); }, 10000));
        }
        QVERIFY(sawCancel);
        QCoreApplication::processEvents();
        QVERIFY(!told);
    }
};

QTEST_MAIN(TestBackgroundTask)
#include "test_backgroundtask.moc"
