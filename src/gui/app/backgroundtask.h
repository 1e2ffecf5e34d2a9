// One piece of work on a worker thread, so a window keeps painting (and the
// board keeps following the other workstations) while it runs. Whatever the
// work throws is caught at the thread's edge and handed back, on the owner's
// thread, as an Outcome the window can tell the operator: nothing escapes
// the worker, and a database failure is written to the error log like any
// other a window tells.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>

class QThread;

namespace vellamar {
class DbError;
}

namespace vellamar::gui {

// A database failure as a long piece of work tells it: the program's words,
// and the engine's beside them when they add something.
QString reasonOf(const DbError &e);

class BackgroundTask : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        enum Kind { Done, Cancelled, Refused, Failed };
        Kind kind = Done;
        QString text; // why it did not finish (Refused, Failed), in Portuguese
        bool done() const { return kind == Done; }
    };

    // context names the work in the error log ("Backup", "Restauração").
    explicit BackgroundTask(QString context, QObject *owner);
    ~BackgroundTask() override; // stopAndWait()

    // Asks the work to stop and waits for it, without running its then().
    // An owner whose work touches its members calls this first thing in its
    // destructor: a window never goes away under its own worker.
    void stopAndWait();

    // Runs work on a new worker thread; then(outcome) runs on the owner's
    // thread once it ends, however it ends. Does nothing and returns false
    // while another work runs.
    bool start(std::function<void()> work, std::function<void(const Outcome &)> then);
    bool running() const { return m_thread != nullptr; }

    // The flag the work polls to stop early (throwing Cancelled).
    const std::atomic<bool> *cancelFlag() const { return &m_cancel; }
    void cancel() { m_cancel = true; }
    bool cancelRequested() const { return m_cancel; }

    // Runs f on the owner's thread, later: how the work reports progress.
    void post(std::function<void()> f);

private:
    void finish();

    QString m_context;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::exception_ptr m_error;
    std::function<void(const Outcome &)> m_then;
};

} // namespace vellamar::gui
