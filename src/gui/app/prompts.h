// Every modal prompt of the program passes through here: the message
// dialog, input boxes and child windows. Tests install a handler and answer
// without a person; the program itself shows the real thing.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vellamar {
class DbError;
}

namespace vellamar::gui {

struct PromptRequest
{
    enum Kind { Message, Window, Input, Folder };
    Kind kind = Message;
    QString title;        // message title, window title, input title
    QString text;         // message text, input label, or the folder a folder choice starts at
    QString messageKind;  // "1" information, anything else a question
    QDialog *window = nullptr; // the window about to be shown (Kind::Window)
};

class Prompts
{
public:
    // The handler's answer replaces the prompt: for a message "S"/"N" (or
    // anything else, as closing without a button does); for a window the
    // dialog result as text ("1" accepted, "0" rejected) after the handler
    // has driven it; for an input the typed text. std::nullopt lets the
    // real prompt appear.
    using Handler = std::function<std::optional<QString>(const PromptRequest &)>;

    static void setHandler(Handler handler);
    static void clearHandler();

    // The message dialog; returns "S", "N", or the message text when the
    // dialog was closed without a button.
    static QString message(const QString &title, const QString &text, const QString &kind,
                           QWidget *parent = nullptr);
    // Shows a window modally; returns its result code.
    static int execWindow(QDialog *window);
    // A one-line text question; ok is false when cancelled.
    static QString input(const QString &title, const QString &label, const QString &initial, bool *ok,
                         QWidget *parent = nullptr);
    // Chooses a folder, starting at start; empty when cancelled. A handler
    // answers with the folder's path (empty: cancelled).
    static QString folder(const QString &title, const QString &start, QWidget *parent = nullptr);

private:
    static Handler &handler();
};

// The message dialog with its kind as a string ("1" one "Ok" button, "2"
// "Sim"/"Não"); prefer the typed helpers below.
QString Mensagem(const QString &titulo, const QString &texto, const QString &tipo,
                 QWidget *parent = nullptr);

// Tells the operator something; one "Ok" button. Title "ATENÇÃO" unless given.
void informar(const QString &texto, QWidget *parent = nullptr);
void informar(const QString &titulo, const QString &texto, QWidget *parent);
// Asks a yes/no question ("Sim"/"Não"); true only on "Sim".
bool perguntar(const QString &texto, QWidget *parent = nullptr);
bool perguntar(const QString &titulo, const QString &texto, QWidget *parent);
// Tells the operator a database failure: what did not happen (oQue, may be
// empty), then the failure in the operator's words; and writes the
// failure, with the engine's text and the statement, to the home folder's
// error log (core/app/errorlog.h). Every window reports its database
// failures through here.
void informarFalha(const QString &oQue, const DbError &e, QWidget *parent);

// A question whose "Sim" removes something for good: "Não" is the default
// button, so Enter or Space alone removes nothing (message kind "2N").
bool perguntarAntesDeExcluir(const QString &texto, QWidget *parent = nullptr);

// Marks a stretch of work during which a window of ours is open (or the
// window is otherwise busy): the counter is raised while the guard lives
// and lowered when it goes, whatever way the scope is left.
class BusyGuard
{
public:
    explicit BusyGuard(int &counter) : m_counter(counter) { ++m_counter; }
    ~BusyGuard() { --m_counter; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    int &m_counter;
};

} // namespace vellamar::gui
