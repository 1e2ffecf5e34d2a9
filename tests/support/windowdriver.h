// Driving real windows in tests: controls found by object name, clicks and
// typing as the operator would, and the program's prompts answered in order
// with a record of what was asked.
#pragma once

#include "gui/app/prompts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>
#include <vector>

class QDialog;
class QLineEdit;

namespace vellamar::test {

using gui::PromptRequest;

// A window and its controls by object name. A control that is not there
// fails the test, naming the control, the window and the controls of that
// kind it has; a detached stand-in is handed back so the test function runs
// on to its end instead of crashing on a null pointer.
class WindowDriver
{
public:
    using Where = std::source_location;

    explicit WindowDriver(QWidget *window);
    ~WindowDriver();
    WindowDriver(const WindowDriver &) = delete;
    WindowDriver &operator=(const WindowDriver &) = delete;

    QWidget *window() const { return m_window; }

    // The child of type T with that object name; when missing, the test
    // fails at the caller's line and a stand-in living as long as this
    // driver comes back (no stand-in for an abstract type: null).
    template <class T = QWidget> T *find(const QString &name, const Where &where = Where::current()) const
    {
        if (T *found = m_window ? m_window->template findChild<T *>(name) : nullptr)
            return found;
        reportMissing(T::staticMetaObject, name, where);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            auto standIn = std::make_unique<T>();
            T *raw = standIn.get();
            m_standIns.push_back(std::move(standIn));
            return raw;
        } else {
            return nullptr;
        }
    }

    // Clicks a button (push, tool, radio, check box) with the mouse.
    void click(const QString &button, const Where &where = Where::current()) const;
    // Clicks a button that must be enabled: a disabled one fails the test
    // (the click would do nothing).
    void press(const QString &button, const Where &where = Where::current()) const;
    // Types text into a line edit key by key, as from the keyboard.
    void type(const QString &lineEdit, const QString &text, const Where &where = Where::current()) const;
    // Types text over what a line edit holds (see retype below).
    void retype(const QString &lineEdit, const QString &text, const Where &where = Where::current()) const;
    // Presses one key on a control.
    void key(const QString &control, Qt::Key key, const Where &where = Where::current()) const;
    // The text a label shows.
    QString label(const QString &name, const Where &where = Where::current()) const;
    // The text in a line edit.
    QString text(const QString &lineEdit, const Where &where = Where::current()) const;
    // Clicks a cell of a grid's row with the mouse (the second column by
    // default: the first is often a key the operator does not aim at).
    void clickRow(const QString &grid, int row, int column = 1, const Where &where = Where::current()) const;

private:
    void reportMissing(const QMetaObject &type, const QString &name, const Where &where) const;

    QWidget *m_window;
    mutable std::vector<std::unique_ptr<QObject>> m_standIns;
};

// Replaces a line edit's text as the operator does: focus in it (for the
// reason given), all of it selected and erased, the new text typed.
void retype(QLineEdit *edit, const QString &text, Qt::FocusReason reason = Qt::OtherFocusReason);

// Shows a window and waits until it is on screen and the active window, as
// the operator has it; a window that does not get there is warned about
// (the test's own checks then tell what went wrong). True when it became
// the active window.
bool showActive(QWidget *window);

// A new window of type W made from args, shown and active.
template <class W, class... Args> std::unique_ptr<W> shownWindow(Args &&...args)
{
    auto w = std::make_unique<W>(std::forward<Args>(args)...);
    [[maybe_unused]] const bool active = showActive(w.get());
    return w;
}

// Answers every prompt of the program (Prompts::setHandler) while it
// lives, and records what was asked.
//
// Messages take the queued answers in order ("S", "N"; for an input box the
// text typed); once the queue is empty every message is answered "S" and
// every input box with nothing. A window opened through the seam is shown,
// handed to the next script queued under its object name, and answers with
// the dialog's result once the script returns; a window with no script left
// is recorded and answered as closed ("0").
class PromptAnswers
{
public:
    struct Asked
    {
        PromptRequest::Kind kind;
        QString title;
        QString text;        // message text or input label
        QString messageKind; // "1" information, "2" question
        QString window;      // the window's object name (Kind::Window)
    };
    using Script = std::function<void(WindowDriver &)>;

    PromptAnswers();
    ~PromptAnswers();
    PromptAnswers(const PromptAnswers &) = delete;
    PromptAnswers &operator=(const PromptAnswers &) = delete;

    PromptAnswers &answer(const QString &reply);
    PromptAnswers &yes() { return answer(QStringLiteral("S")); }
    PromptAnswers &no() { return answer(QStringLiteral("N")); }
    PromptAnswers &window(const QString &objectName, Script script);

    const QList<Asked> &asked() const { return m_asked; }
    QStringList messages() const; // the texts of the messages, in order
    QStringList titles() const;   // the title of every prompt, in order
    QStringList windows() const;  // the object names of the windows opened
    // Scripts still waiting for a window of that name.
    int pendingScripts(const QString &objectName) const { return int(m_scripts.value(objectName).size()); }
    // Forgets the messages asked so far (windows opened stay on record).
    void clearMessages();

private:
    std::optional<QString> handle(const PromptRequest &request);

    QList<Asked> m_asked;
    QStringList m_answers;
    QHash<QString, QList<Script>> m_scripts;
};

} // namespace vellamar::test
