// Key rules that many entries share, and the look-up button's picture.
#pragma once

#include <QIcon>

class QDate;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace vellamar::gui {

// Shows what is typed in capitals (letters a to z only), cursor in place.
void upperCaseEntry(QLineEdit *edit);

// A number entry: a typed "." becomes the decimal comma, cursor in place.
void decimalCommaEntry(QLineEdit *edit);

// A date field with a calendar drop-down, shown dd/mm/yyyy in pt_BR, that
// Tab leaves at once like every other field (typing moves through day,
// month and year by itself).
QDateEdit *datePicker(const QString &objectName, const QDate &date, QWidget *parent);

// The magnifier of a look-up button, drawn so it needs no picture file.
QIcon magnifierIcon(int size = 20);

} // namespace vellamar::gui
