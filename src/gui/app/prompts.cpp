#include "gui/app/prompts.h"

#include "gui/app/mensagem.h"
#include "report/output.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>

namespace vellamar::gui {

// The report preview and the dialogs it opens pass through the same seam.
static const bool s_reportWindows = [] {
    report::setWindowRunner([](QDialog *window) { return Prompts::execWindow(window); });
    return true;
}();

Prompts::Handler &Prompts::handler()
{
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
    TFormMensagem dialog(title, text, kind, parent ? parent : QApplication::activeWindow());
    dialog.exec();
    return dialog.resposta();
}

int Prompts::execWindow(QDialog *window)
{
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
        if (auto answer = handler()(r)) {
            if (ok)
                *ok = true;
            return *answer;
        }
    }
    return QInputDialog::getText(parent ? parent : QApplication::activeWindow(), title, label,
                                 QLineEdit::Normal, initial, ok);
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
    return Prompts::message(titulo, texto, QStringLiteral("2"), parent) == QStringLiteral("S");
}

} // namespace vellamar::gui
