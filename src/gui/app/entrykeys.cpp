/*
 * Builds the key rules that entries share. rewriteTyped hooks textEdited so each of the operator's
 * edits is rewritten, to capitals or with "." turned into ",", and the cursor is put back.
 * numberEntry puts a regular-expression validator in front of the comma rewrite. The two picker
 * subclasses bypass the spin box's own Tab handling, and MinusKeyTeller filters one line edit's
 * key presses, swallowing "-" with a message. magnifierIcon paints its picture on a transparent
 * pixmap.
 */
#include "gui/app/entrykeys.h"

#include "core/app/text.h"
#include "gui/app/prompts.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// Puts the entry's text through a rewrite on every edit, keeping the cursor.
template <class Rewrite> void rewriteTyped(QLineEdit *edit, Rewrite rewrite)
{
    // textEdited fires for the operator's edits but not for setText, so the rewrite below does not
    // set itself off again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, rewrite](const QString &t) {
        const QString shown = rewrite(t);
        if (shown != t) {
            // setText moves the cursor to the end, so the position is taken first and put back
            // afterwards.
            const int pos = edit->cursorPosition();
            edit->setText(shown);
            edit->setCursorPosition(pos);
        }
    });
}

class PeriodDateEdit : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // Calling QWidget's version skips the date edit's own, which moves between the day, month and
    // year sections on Tab, so focus leaves the field at once.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

class HourEdit : public QTimeEdit
{
public:
    using QTimeEdit::QTimeEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Tells message when "-" is typed in the entry it watches; the key goes no
// further.
class MinusKeyTeller : public QObject
{
public:
    // The teller is parented to the entry, so the filter goes away with it.
    MinusKeyTeller(QLineEdit *edit, QString message) : QObject(edit), m_message(std::move(message)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Both the key code and the text are checked, so a "-" is caught whichever key
            // produced it.
            if (key->key() == Qt::Key_Minus || key->text() == u"-"_s) {
                informar(m_message, qobject_cast<QWidget *>(watched));
                // Returning true stops the key here, so the minus never reaches the validator or
                // the field.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_message;
};

} // namespace

void tellMinusRefused(QLineEdit *edit, const QString &message)
{
    edit->installEventFilter(new MinusKeyTeller(edit, message));
}

QTimeEdit *hourPicker(const QString &objectName, const QTime &time, QWidget *parent)
{
    auto *t = new HourEdit(time, parent);
    t->setObjectName(objectName);
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    // The range spans the whole day; the HH:mm format shows no seconds.
    t->setTimeRange(QTime(0, 0), QTime(23, 59));
    return t;
}

QDateEdit *datePicker(const QString &objectName, const QDate &date, QWidget *parent)
{
    auto *d = new PeriodDateEdit(date, parent);
    d->setObjectName(objectName);
    d->setCalendarPopup(true);
    // The pt_BR locale gives the calendar pop-up its month and day names.
    d->setLocale(ptBR());
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumWidth(130);
    return d;
}

void upperCaseEntry(QLineEdit *edit)
{
    rewriteTyped(edit, [](const QString &t) { return upperWhole(t); });
}

void decimalCommaEntry(QLineEdit *edit)
{
    rewriteTyped(edit, [](const QString &t) { return QString(t).replace(QLatin1Char('.'), QLatin1Char(',')); });
}

void numberEntry(QLineEdit *edit, int decimals)
{
    // With decimals 2, the pattern is \d*([.,]\d{0,2})?: "12,5" and "12." pass, but "12,345" and
    // "-1" do not. Either separator is accepted, because the validator checks the key before
    // textEdited turns "." into ",". With decimals 0, only digits pass.
    const QString pattern = decimals > 0 ? u"\\d*([.,]\\d{0,%1})?"_s.arg(decimals) : u"\\d*"_s;
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    decimalCommaEntry(edit);
}

void quantityEntry(QLineEdit *edit)
{
    numberEntry(edit, 3);
}

void amountEntry(QLineEdit *edit)
{
    numberEntry(edit, 2);
}

QIcon magnifierIcon(int size)
{
    // Drawn on a 20-unit square and scaled to the size asked.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the 20-unit drawing onto the pixmap; for a size of 40, each unit is two pixels.
    p.scale(size / 20.0, size / 20.0);
    p.setPen(QPen(QColor(40, 40, 40), 2.2));
    p.drawEllipse(QRectF(2.5, 2.5, 10, 10));
    p.setPen(QPen(QColor(40, 40, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just outside the ring, which is centred at 7.5 with a radius of 5, and
    // runs towards the lower right.
    p.drawLine(QPointF(12, 12), QPointF(17.5, 17.5));
    return QIcon(pm);
}

} // namespace vellamar::gui
