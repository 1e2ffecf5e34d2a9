#include "gui/app/titledwindow.h"

#include "gui/app/serverposition.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// The rectangle a window takes on the screen, its frame included. Under a
// window manager Qt's copy of a newly shown window's place can be late (the
// corner where the manager first mapped it) and its frame taken while the
// manager's frame was still being built (1x1): the display server says
// where the window stands, and a frame that does not hold the window is
// left out.
QRect screenArea(const QWidget *window)
{
    QRect inner = window->geometry();
    QRect frame = window->frameGeometry();
    if (!frame.contains(inner))
        frame = inner;
    if (const auto at = serverPosition(window)) {
        const QPoint shift = *at - inner.topLeft();
        frame.translate(shift);
    }
    return frame;
}

} // namespace

QColor TitledWindow::headerColor()
{
    return QColor(128, 128, 128);
}

TitledWindow::TitledWindow(const QString &title, QWidget *parent, bool closeButton)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(0);
    setObjectName(Names::window);
    setStyleSheet(u"vellamar--gui--TitledWindow, QDialog#%1 { border: 2px solid rgb(128,128,128); }"_s.arg(objectName()));

    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(Names::titlePanel);
    m_titlePanel->setAutoFillBackground(true);
    QPalette pal = m_titlePanel->palette();
    pal.setColor(QPalette::Window, headerColor());
    pal.setColor(QPalette::WindowText, Qt::white);
    m_titlePanel->setPalette(pal);
    m_titlePanel->setFixedHeight(36);
    auto *tl = new QHBoxLayout(m_titlePanel);
    tl->setContentsMargins(10, 0, 4, 0);
    m_titleLabel = new QLabel(m_titlePanel);
    m_titleLabel->setObjectName(Names::titleLabel);
    QFont f = m_titleLabel->font();
    f.setBold(true);
    f.setPixelSize(16);
    m_titleLabel->setFont(f);
    m_titleLabel->setPalette(pal);
    tl->addWidget(m_titleLabel, 1);
    if (closeButton) {
        m_close = new QToolButton(m_titlePanel);
        m_close->setObjectName(Names::close);
        m_close->setText(u"✕"_s);
        m_close->setToolTip(u"Fechar"_s);
        m_close->setAutoRaise(true);
        // Esc closes the window from the keyboard: the button never takes
        // the focus, so a window's first focus is always one of its own
        // controls and Tab never stops on the title band.
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setStyleSheet(u"QToolButton { color: white; font-weight: bold; font-size: 16px; }"_s);
        connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
        tl->addWidget(m_close);
    }
    m_titlePanel->installEventFilter(this);
    m_titleLabel->installEventFilter(this);
    outer->addWidget(m_titlePanel);

    m_body = new QWidget(this);
    m_body->setObjectName(Names::body);
    outer->addWidget(m_body, 1);
    setTitle(title);
}

void TitledWindow::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString TitledWindow::title() const
{
    return m_titleLabel->text();
}

bool TitledWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titlePanel || watched == m_titleLabel) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragged = true;
                m_dragOffset = me->globalPosition().toPoint() - screenArea(this).topLeft();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            move(me->globalPosition().toPoint() - m_dragOffset);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TitledWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A borderless window gets no help from the window manager: take the
    // keyboard so its shortcuts (F3, Esc, Enter) work at once.
    raise();
    activateWindow();
    if (m_centred)
        return;
    m_centred = true;
    centre();
}

void TitledWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_centred && !m_dragged && isVisible())
        centre();
}

void TitledWindow::centre()
{
    centreOnOwner(this);
}


QWidget *ownerWindow(const QWidget *window)
{
    for (QWidget *p = window->parentWidget(); p; p = p->parentWidget()) {
        p = p->window();
        if (p != window && p->isVisible() && !p->isMinimized())
            return p;
    }
    QWidget *active = QApplication::activeWindow();
    return active && active != window && active->isVisible() ? active : nullptr;
}

void centreOnOwner(QWidget *window)
{
    const QWidget *owner = ownerWindow(window);
    QScreen *screen = owner ? owner->screen() : nullptr;
    if (!screen && window->parentWidget())
        screen = window->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A screen that is not part of this one's desktop is reached by moving
    // the window to it, not by coordinates.
    if (window->screen() != screen && !window->screen()->virtualSiblings().contains(screen))
        window->setScreen(screen);
    const QRect free = screen->availableGeometry();
    const QRect area = owner ? screenArea(owner) : free;
    const QSize size = screenArea(window).size();
    QPoint topLeft = area.center() - QRect(QPoint(0, 0), size).center();
    // A window larger than its owner still opens whole on the screen.
    if (free.isValid()) {
        topLeft.setX(qMax(free.left(), qMin(topLeft.x(), free.right() + 1 - size.width())));
        topLeft.setY(qMax(free.top(), qMin(topLeft.y(), free.bottom() + 1 - size.height())));
    }
    window->move(topLeft);
}

} // namespace vellamar::gui
