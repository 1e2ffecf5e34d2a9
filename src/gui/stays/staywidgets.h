// Small builders shared by the stay windows: captions, value labels, buttons
// and the fixed-width font of the stay lines.
#pragma once

#include <QString>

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

} // namespace vellamar::gui
