// Every modal prompt of the program passes through here: the message
// dialog, input boxes and child windows. Tests install a handler and answer
// without a person; the program itself shows the real thing.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vellamar::gui {

struct PromptRequest
{
    enum Kind { Message, Window, Input };
    Kind kind = Message;
    QString title;        // message title, window title, input title
    QString text;         // message text or input label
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

private:
    static Handler &handler();
};

// Shortcut used everywhere: Mensagem("ATENÇÃO", "...", "1").
QString Mensagem(const QString &titulo, const QString &texto, const QString &tipo,
                 QWidget *parent = nullptr);

} // namespace vellamar::gui
