// Key rules that many entries share, and the look-up button's picture.
#pragma once

#include <QIcon>

class QDate;
class QDateEdit;
class QLineEdit;
class QTime;
class QTimeEdit;
class QWidget;

namespace vellamar::gui {

// Shows what is typed in capitals, accented letters included ("água"
// becomes "ÁGUA"), cursor in place.
void upperCaseEntry(QLineEdit *edit);

// A number entry: a typed "." becomes the decimal comma, cursor in place.
void decimalCommaEntry(QLineEdit *edit);

// A number entry that takes only digits and one decimal comma with at
// most `decimals` digits after it: letters, signs and every other key are
// refused at the key (pasted text too), and a typed "." becomes the comma.
// How large the number may be is checked when it is confirmed
// (numberbounds.h), so a digit too many is told, never dropped.
void numberEntry(QLineEdit *edit, int decimals);
// A minus sign typed in the entry is told, with message, rather than
// dropped without a word (the entry refuses signs at the key).
void tellMinusRefused(QLineEdit *edit, const QString &message);
// A quantity (three decimals) and an amount of money (two decimals).
void quantityEntry(QLineEdit *edit);
void amountEntry(QLineEdit *edit);

// A date field with a calendar drop-down, shown dd/mm/yyyy in pt_BR, that
// Tab leaves at once like every other field (typing moves through day,
// month and year by itself).
QDateEdit *datePicker(const QString &objectName, const QDate &date, QWidget *parent);

// An hour of the day, shown HH:mm, that Tab (and so Enter as Tab) leaves at
// once like every other field (typing moves from hours to minutes by
// itself).
QTimeEdit *hourPicker(const QString &objectName, const QTime &time, QWidget *parent);

// The magnifier of a look-up button, drawn so it needs no picture file.
QIcon magnifierIcon(int size = 20);

} // namespace vellamar::gui
