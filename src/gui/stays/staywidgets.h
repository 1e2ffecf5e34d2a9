// Small builders shared by the stay windows: captions, value labels, buttons
// and the fixed-width font of the stay lines.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace vellamar::gui {

QLabel *caption(const QString &text, QWidget *parent);
QLabel *valueLabel(const QString &objectName, const QString &text, QWidget *parent, int pixelSize = 14,
                   bool bold = true);
// takesFocus false: the button acts on click only and never holds the focus.
QPushButton *button(const QString &objectName, const QString &text, QWidget *parent, bool takesFocus = true);
QFont fixedFont(int pixelSize = 14);

// The foot of a report window: "Retornar" on the left, which closes the
// window, and the window's action on the right; both added to layout as
// one row. The caller connects the action.
struct ReturnAndAction
{
    QPushButton *retornar = nullptr;
    QPushButton *action = nullptr;
};
ReturnAndAction returnAndAction(QDialog *window, QBoxLayout *layout, QWidget *parent, const QString &retornarName,
                                const QString &actionName, const QString &actionText);

} // namespace vellamar::gui
