// The shape every window of the program shares: borderless, centred, with a
// grey title panel of its own (title on the left, a close button at its
// right end) that also drags the window.
#pragma once

#include <QColor>
#include <QDialog>
#include <QLatin1StringView>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vellamar::gui {

// The window a window or message of ours belongs to: the nearest visible
// window among the windows it was given as parent (its parent's window, then
// that window's parent, ...); the active window when none of them is shown;
// null when there is none of either.
QWidget *ownerWindow(const QWidget *window);

// Places a top-level window (before or while it is shown) centred on the
// window it belongs to, on that window's screen and inside that screen's
// free area; centred on the screen when it belongs to no window. Every
// window and message of the program opens through here.
void centreOnOwner(QWidget *window);

class TitledWindow : public QDialog
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TitledWindow"};
        static constexpr QLatin1StringView titlePanel{"PanelTitulo"};
        static constexpr QLatin1StringView titleLabel{"LabelTitulo"};
        static constexpr QLatin1StringView close{"BtnFechar"};
        static constexpr QLatin1StringView body{"Corpo"};
    };

    static QColor headerColor(); // grey, RGB 128/128/128

    explicit TitledWindow(const QString &title, QWidget *parent = nullptr, bool closeButton = true);

    // Sets the title panel's text and the window title alike.
    void setTitle(const QString &title);
    QString title() const;

    // Where subclasses put their controls.
    QWidget *body() const { return m_body; }
    QWidget *titlePanel() const { return m_titlePanel; }
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A window that grows or shrinks (a part shown on demand) stays centred
    // on its parent, until the operator drags it somewhere else.
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_titlePanel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_body = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_centred = false;
    bool m_dragged = false; // moved by the operator: keep it where it was put

    void centre();
};

} // namespace vellamar::gui
