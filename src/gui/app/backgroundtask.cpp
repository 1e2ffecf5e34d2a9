/*
 * Runs one work at a time on a QThread that start creates, and keeps whatever the work throws in
 * m_error. When the thread's finished signal reaches the owner's thread, finish turns that
 * exception into an Outcome and calls the stored then. stopAndWait sets the cancel flag, waits for
 * the thread and drops then, so a stopped work reports nothing. finish checks m_thread first
 * because a queued finished signal can still arrive after a stop.
 */
#include "gui/app/backgroundtask.h"

#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/refusal.h"
#include "core/app/session.h"

#include <QMetaObject>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

// The engine's text is added in parentheses only when it is not empty and the user message does
// not already contain it. For example, "Falha" with engine text "lock conflict" gives "Falha (lock
// conflict)".
QString reasonOf(const DbError &e)
{
    QString t = e.userMessage();
    if (!e.engineText().isEmpty() && !t.contains(e.engineText()))
        t += u" ("_s + e.engineText() + u")"_s;
    return t;
}

BackgroundTask::BackgroundTask(QString context, QObject *owner) : QObject(owner), m_context(std::move(context))
{
}

BackgroundTask::~BackgroundTask()
{
    stopAndWait();
}

void BackgroundTask::stopAndWait()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_then = {};
}

bool BackgroundTask::start(std::function<void()> work, std::function<void(const Outcome &)> then)
{
    if (m_thread)
        return false;
    m_error = nullptr;
    m_then = std::move(then);
    // The worker writes m_error only inside this lambda, and finish reads it only after wait() has
    // returned.
    m_thread = QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
    });
    // finished is emitted on the worker thread, so this connection queues finish onto this
    // object's thread, which is where then runs.
    connect(m_thread, &QThread::finished, this, &BackgroundTask::finish);
    m_thread->start();
    return true;
}

void BackgroundTask::post(std::function<void()> f)
{
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void BackgroundTask::finish()
{
    if (!m_thread) // stopped and waited for meanwhile
        return;
    // wait makes sure the thread's run has fully returned before the QThread is handed to
    // deleteLater.
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    Outcome outcome;
    if (m_error) {
        try {
            // exchange empties m_error so the next start sees no stale failure; each kind is tried
            // in turn, with the catch-all last.
            std::rethrow_exception(std::exchange(m_error, nullptr));
        } catch (const vellamar::Cancelled &) {
            outcome = {Outcome::Cancelled, QString()};
        } catch (const Refusal &e) {
            outcome = {Outcome::Refused, e.message()};
        } catch (const DbError &e) {
            // Only database failures are logged, under the context given at construction.
            logDbError(session().home, m_context, e);
            outcome = {Outcome::Failed, reasonOf(e)};
        } catch (const std::exception &e) {
            outcome = {Outcome::Failed, u"Erro inesperado: "_s + QString::fromLocal8Bit(e.what())};
        } catch (...) {
            outcome = {Outcome::Failed, u"Erro inesperado."_s};
        }
    }
    // The flag is cleared before then runs, so a work that then starts on this task does not begin
    // already cancelled.
    m_cancel = false;
    // then may start the next work on this same task.
    const auto then = std::exchange(m_then, {});
    if (then)
        then(outcome);
}

} // namespace vellamar::gui
