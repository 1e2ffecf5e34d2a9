/*
 * Drives windows under test by object name and stands in for the program's prompts. WindowDriver
 * looks controls up in one window and clicks, types into or reads them; reportMissing fails the
 * test at the caller's location, naming the window's controls of the requested type. PromptAnswers
 * installs itself as the prompts handler for its lifetime and records every request. It answers
 * messages and questions from a queue of replies and runs one queued script per named window,
 * returning that window's result code.
 */
#include "support/windowdriver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::test {

WindowDriver::WindowDriver(QWidget *window) : m_window(window)
{}

WindowDriver::~WindowDriver() = default;

void WindowDriver::reportMissing(const QMetaObject &type, const QString &name, const Where &where) const
{
    // Only named children of the requested type are listed: a missing QLineEdit "valor" in a
    // window with edits "nome" and "quant" ends "it has: nome, quant".
    QStringList present;
    if (m_window) {
        for (QObject *o : m_window->findChildren<QObject *>()) {
            if (o->inherits(type.className()) && !o->objectName().isEmpty())
                present << o->objectName();
        }
    }
    const QString window = m_window ? QString::fromLatin1(m_window->metaObject()->className()) + u" \""_s +
                                          m_window->objectName() + u"\""_s
                                    : u"(no window)"_s;
    const QString message =
        u"no %1 named \"%2\" in %3; it has: %4"_s.arg(QString::fromLatin1(type.className()), name, window,
                                                      present.isEmpty() ? u"none"_s : present.join(u", "_s));
    // Fails at where, the caller's file and line, so the log points at the test's own call.
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

void WindowDriver::click(const QString &button, const Where &where) const
{
    // A null result from find is skipped without clicking.
    if (auto *b = find<QAbstractButton>(button, where))
        QTest::mouseClick(b, Qt::LeftButton);
}

void WindowDriver::press(const QString &button, const Where &where) const
{
    auto *b = find<QAbstractButton>(button, where);
    // A disabled button would ignore the click without any sign, so press fails the test instead
    // of letting the script go on.
    if (!b->isEnabled()) {
        QTest::qFail(qPrintable(button + u" is disabled"_s), where.file_name(), int(where.line()));
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

void WindowDriver::retype(const QString &lineEdit, const QString &text, const Where &where) const
{
    // Qualified so the call reaches the free retype below, not this member of the same name.
    test::retype(find<QLineEdit>(lineEdit, where), text);
}

void WindowDriver::type(const QString &lineEdit, const QString &text, const Where &where) const
{
    QTest::keyClicks(find<QLineEdit>(lineEdit, where), text);
}

void WindowDriver::key(const QString &control, Qt::Key key, const Where &where) const
{
    QTest::keyClick(find<QWidget>(control, where), key);
}

QString WindowDriver::label(const QString &name, const Where &where) const
{
    return find<QLabel>(name, where)->text();
}

QString WindowDriver::text(const QString &lineEdit, const Where &where) const
{
    return find<QLineEdit>(lineEdit, where)->text();
}

void WindowDriver::clickRow(const QString &grid, int row, int column, const Where &where) const
{
    auto *view = find<QTableView>(grid, where);
    // Without a model there is no cell to aim at, so nothing is clicked.
    if (!view->model())
        return;
    // The click goes to the viewport at the cell's centre, as a user's would, so the view's own
    // selection handling runs.
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void retype(QLineEdit *edit, const QString &text, Qt::FocusReason reason)
{
    // Select-all then Backspace empties the edit through key events, so change handlers see the
    // clearing and then each typed key: "10" retyped as "7" goes "10", "", "7".
    edit->setFocus(reason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

bool showActive(QWidget *window)
{
    window->show();
    // A window never exposed only warns; only failing to become active makes the result false.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        qWarning("window not active");
        return false;
    }
    return true;
}

PromptAnswers::PromptAnswers()
{
    // The handler holds this, so the destructor must clear it before the object goes away.
    gui::Prompts::setHandler([this](const PromptRequest &r) { return handle(r); });
}

PromptAnswers::~PromptAnswers()
{
    gui::Prompts::clearHandler();
}

PromptAnswers &PromptAnswers::answer(const QString &reply)
{
    // Replies are used in the order given, one per message or question.
    m_answers.append(reply);
    return *this;
}

PromptAnswers &PromptAnswers::window(const QString &objectName, Script script)
{
    // Scripts queue per object name; each time that window is asked for, the next one is taken.
    m_scripts[objectName].append(std::move(script));
    return *this;
}

QStringList PromptAnswers::messages() const
{
    QStringList out;
    for (const Asked &a : m_asked) {
        if (a.kind == PromptRequest::Message)
            out << a.text;
    }
    return out;
}

void PromptAnswers::clearMessages()
{
    // Only messages are dropped; questions and windows stay, so titles() and windows() still list
    // them.
    m_asked.removeIf([](const Asked &a) { return a.kind == PromptRequest::Message; });
}

QStringList PromptAnswers::titles() const
{
    QStringList out;
    for (const Asked &a : m_asked)
        out << a.title;
    return out;
}

QStringList PromptAnswers::windows() const
{
    QStringList out;
    for (const Asked &a : m_asked) {
        if (a.kind == PromptRequest::Window)
            out << a.window;
    }
    return out;
}

std::optional<QString> PromptAnswers::handle(const PromptRequest &r)
{
    const QString name = r.window ? r.window->objectName() : QString();
    // Recorded before answering, so the history also holds requests that get no queued reply.
    m_asked.append({r.kind, r.title, r.text, r.messageKind, name});
    if (r.kind != PromptRequest::Window) {
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // With no reply queued, a message is answered "S" and a question an empty text.
        return r.kind == PromptRequest::Message ? u"S"_s : QString();
    }
    // Indexing makes an empty queue for an unknown name, which is handled like an exhausted one.
    QList<Script> &queue = m_scripts[name];
    if (queue.isEmpty()) {
        qWarning("no script for the window %s: answered as closed", qPrintable(name));
        return u"0"_s;
    }
    // Taken off the queue first: the script may open further windows.
    const Script script = queue.takeFirst();
    // Shown and waited on before the script runs, so the driver works on a visible window; a
    // failed wait is ignored.
    r.window->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(r.window);
    WindowDriver driver(r.window);
    script(driver);
    // VELLAMAR_SHOTS=folder keeps a picture of each window as it was left.
    if (const QString shots = qEnvironmentVariable("VELLAMAR_SHOTS"); !shots.isEmpty())
        r.window->grab().save(u"%1/%2-%3.png"_s.arg(shots).arg(m_asked.size()).arg(name));
    // The reply is the window's result() as decimal text, whatever the script left it at.
    return QString::number(r.window->result());
}

} // namespace vellamar::test
