/*
 * Routes every modal prompt through an optional handler before the real dialog. Each Prompts
 * method builds a PromptRequest and calls the handler when one is set; its answer replaces the
 * prompt, while std::nullopt falls through to the real dialog. KeyboardReturn wraps the real
 * prompts to hand the keyboard back afterwards, and the free helpers only choose the message kind.
 */
#include "gui/app/prompts.h"

#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/session.h"
#include "gui/app/mensagem.h"
#include "gui/app/titledwindow.h"
#include "report/output.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// While a prompt or window is up: remembers the window it belongs to and
// the control that had the keyboard there, and when it has closed gives
// that window the keyboard back, so the operator goes on typing without a
// click (a window manager does not always hand it back by itself).
class KeyboardReturn
{
public:
    explicit KeyboardReturn(const QWidget *prompt) : m_owner(ownerWindow(prompt))
    {
        if (m_owner)
            m_focus = m_owner->focusWidget();
    }
    ~KeyboardReturn()
    {
        // Nothing to return to when the owner was destroyed, which empties the QPointer, or is
        // hidden.
        if (!m_owner || !m_owner->isVisible())
            return;
        m_owner->raise();
        m_owner->activateWindow();
        // Focus goes back only to a control still in that window, shown and enabled; otherwise
        // activating the window is all that happens.
        if (m_focus && m_focus->window() == m_owner && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    KeyboardReturn(const KeyboardReturn &) = delete;
    KeyboardReturn &operator=(const KeyboardReturn &) = delete;

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

} // namespace

// The report preview and the dialogs it opens pass through the same seam.
static const bool s_reportWindows = [] {
    // Runs once at static initialisation, so report windows go through execWindow and its handler
    // like the program's own.
    report::setWindowRunner([](QDialog *window) { return Prompts::execWindow(window); });
    return true;
}();

Prompts::Handler &Prompts::handler()
{
    // One handler for the whole program, empty until setHandler.
    static Handler h;
    return h;
}

void Prompts::setHandler(Handler h)
{
    handler() = std::move(h);
}

void Prompts::clearHandler()
{
    handler() = nullptr;
}

QString Prompts::message(const QString &title, const QString &text, const QString &kind, QWidget *parent)
{
    if (handler()) {
        PromptRequest r;
        r.kind = PromptRequest::Message;
        r.title = title;
        r.text = text;
        r.messageKind = kind;
        if (auto answer = handler()(r))
            return *answer;
    }
    // With no parent given, the active window owns the dialog.
    TFormMensagem dialog(title, text, kind, parent ? parent : QApplication::activeWindow());
    // Declared after the dialog, so it is destroyed first, once exec has returned.
    const KeyboardReturn back(&dialog);
    dialog.exec();
    return dialog.resposta();
}

int Prompts::execWindow(QDialog *window)
{
    // Made before the handler is asked, so a window driven by a handler still gives the keyboard
    // back.
    const KeyboardReturn back(window);
    if (handler()) {
        PromptRequest r;
        r.kind = PromptRequest::Window;
        r.title = window->windowTitle();
        r.window = window;
        if (auto answer = handler()(r))
            return answer->toInt();
    }
    return window->exec();
}

QString Prompts::input(const QString &title, const QString &label, const QString &initial, bool *ok,
                       QWidget *parent)
{
    if (handler()) {
        PromptRequest r;
        r.kind = PromptRequest::Input;
        r.title = title;
        r.text = label;
        // A handler's answer always counts as accepted; it cannot signal a cancel.
        if (auto answer = handler()(r)) {
            if (ok)
                *ok = true;
            return *answer;
        }
    }
    QInputDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.adjustSize();
    centreOnOwner(&dialog);
    const KeyboardReturn back(&dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString Prompts::folder(const QString &title, const QString &start, QWidget *parent)
{
    if (handler()) {
        PromptRequest r;
        r.kind = PromptRequest::Folder;
        r.title = title;
        r.text = start;
        if (auto answer = handler()(r))
            return *answer;
    }
    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Escolher"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Procurar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    centreOnOwner(&dialog);
    // Empty both on cancel and when nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString Mensagem(const QString &titulo, const QString &texto, const QString &tipo, QWidget *parent)
{
    return Prompts::message(titulo, texto, tipo, parent);
}

void informar(const QString &texto, QWidget *parent)
{
    informar(QStringLiteral("ATENÇÃO"), texto, parent);
}

void informar(const QString &titulo, const QString &texto, QWidget *parent)
{
    Prompts::message(titulo, texto, QStringLiteral("1"), parent);
}

bool perguntar(const QString &texto, QWidget *parent)
{
    return perguntar(QStringLiteral("ATENÇÃO"), texto, parent);
}

bool perguntar(const QString &titulo, const QString &texto, QWidget *parent)
{
    // Any answer other than "S", including the message text returned by a close without a button,
    // counts as no.
    return Prompts::message(titulo, texto, QStringLiteral("2"), parent) == QStringLiteral("S");
}

void informarFalha(const QString &oQue, const DbError &e, QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    // For a window titled T the log context starts with "T: " before oQue; an untitled window or a
    // null parent adds nothing.
    const QString where =
        window && !window->windowTitle().isEmpty() ? window->windowTitle() + u": "_s : QString();
    logDbError(session().home, where + (oQue.isEmpty() ? u"(sem contexto)"_s : oQue), e);
    // Without oQue the operator sees only the failure text; with it, oQue comes first on its own
    // line.
    informar(oQue.isEmpty() ? e.userMessage() : oQue + u"\n"_s + e.userMessage(), parent);
}

bool perguntarAntesDeExcluir(const QString &texto, QWidget *parent)
{
    // Kind "2N" makes "Não" the default button in TFormMensagem.
    return Prompts::message(QStringLiteral("ATENÇÃO"), texto, QStringLiteral("2N"), parent) == QStringLiteral("S");
}

} // namespace vellamar::gui
