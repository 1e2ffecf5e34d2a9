// Key rules that many entries share, and the look-up button's picture.
#pragma once

#include <QIcon>

class QLineEdit;

namespace vellamar::gui {

// Shows what is typed in capitals (letters a to z only), cursor in place.
void upperCaseEntry(QLineEdit *edit);

// A number entry: a typed "." becomes the decimal comma, cursor in place.
void decimalCommaEntry(QLineEdit *edit);

// The magnifier of a look-up button, drawn so it needs no picture file.
QIcon magnifierIcon(int size = 20);

} // namespace vellamar::gui
