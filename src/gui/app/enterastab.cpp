#include "gui/app/enterastab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace vellamar::gui {

EnterAsTab *EnterAsTab::install(QWidget *window)
{
    return new EnterAsTab(window);
}

EnterAsTab::EnterAsTab(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return false;
    if (ke->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_window || w->window() != m_window->window() || !m_window->isActiveWindow())
        return false;
    // Only focus-taking fields move on; the event reaches the field first
    // through its own handlers when the window asked for it.
    if (w->property("enterKeepsKey").toBool())
        return false;
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) {
        // A button that is not its dialog's default would let Enter fall
        // through to the window; the operator on a button means to press it.
        auto *button = static_cast<QAbstractButton *>(w);
        if (button->isEnabled() && !ke->isAutoRepeat())
            button->click();
        return true;
    }
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w))
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view() && combo->view()->isVisible())
        return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
    return true;
}

} // namespace vellamar::gui
