/*
 * Builds the entry widget for one field description and the FieldBinding that fills and reads it,
 * then turns what the entry holds into the value to write. makeFieldEditor picks a several-line
 * memo only for an editable memo field and a single line for every other field, then sets the
 * binding's column, field, object name and tooltip. The binding's get gives the text as it stands,
 * and storeValue reads that text by the field kind. Letter case and length are kept while typing;
 * storeValue does not apply them again.
 */
#include "gui/registries/fieldeditors.h"

#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/registries/recordmodel.h"
#include "gui/app/entrykeys.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Field;
using vellamar::registries::FieldKind;
using vellamar::registries::LetterCase;

namespace vellamar::gui {

// Connected to textEdited, which Qt emits only for user edits, so the setText inside the lambda
// does not trigger the lambda again.
void keepLetterCase(QLineEdit *edit, LetterCase letterCase)
{
    // Text kept as typed needs no connection at all.
    if (letterCase == LetterCase::AsTyped)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, letterCase](const QString &t) {
        const QString shown = registries::applyLetterCase(t, letterCase);
        if (shown != t) {
            // setText moves the cursor to the end, so the old position is put back and typing in
            // the middle of the text stays where it was.
            const int pos = edit->cursorPosition();
            edit->setText(shown);
            edit->setCursorPosition(pos);
        }
    });
}

namespace {

FieldBinding memoEditor(const Field &f, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(90);
    const int max = f.maxLength;
    const LetterCase letterCase = f.letterCase;
    // Keep the case and the length while typing, as a line entry does.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, max, letterCase] {
        const QString t = memo->toPlainText();
        QString shown = registries::applyLetterCase(t, letterCase);
        // A max of zero or less means no limit. With a max of 5, pasting "abcdefg" leaves "abcde".
        if (max > 0 && shown.size() > max)
            shown.truncate(max);
        if (shown != t) {
            const QSignalBlocker block(memo);
            QTextCursor c = memo->textCursor();
            // The cursor is clamped because truncation can leave it past the end. A cursor at 7
            // with 5 characters left goes to 5.
            const int pos = qMin(c.position(), int(shown.size()));
            memo->setPlainText(shown);
            // setPlainText replaces the document, so a fresh cursor is taken before moving it.
            c = memo->textCursor();
            c.setPosition(pos);
            memo->setTextCursor(c);
        }
    });
    FieldBinding b;
    b.widget = memo;
    b.get = [memo] { return QVariant(memo->toPlainText()); };
    b.set = [memo](const QVariant &v) { memo->setPlainText(variantText(v)); };
    return b;
}

FieldBinding lineEditor(const Field &f, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // A read-only entry gets no validator and no focus. The binding's set still fills it.
    if (f.readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(u"QLineEdit { background: #eeeeee; }"_s);
    } else if (f.kind == FieldKind::Integer) {
        // An optional minus and at most 9 digits, so 999999999 always fits an int. A lone "-"
        // still passes here, and storeValue refuses it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,9}"_s), edit));
    } else if (f.kind == FieldKind::Money || f.kind == FieldKind::Real) {
        // Digits and one decimal comma; a typed point becomes the comma.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,12}([.,]\\d{0,4})?"_s), edit));
        decimalCommaEntry(edit);
        edit->setAlignment(Qt::AlignRight);
    } else {
        // With no positive maxLength, the line keeps QLineEdit's own limit.
        if (f.maxLength > 0)
            edit->setMaxLength(f.maxLength);
        keepLetterCase(edit, f.letterCase);
    }
    // The field is copied into the lambda, so set formats through the field's display rules after
    // f is gone.
    const Field field = f;
    FieldBinding b;
    b.widget = edit;
    b.get = [edit] { return QVariant(edit->text()); };
    b.set = [edit, field](const QVariant &v) {
        edit->setText(registries::RecordTableModel::display(field, v));
        // The cursor goes to 0 so a long value shows its start.
        edit->setCursorPosition(0);
    };
    return b;
}

} // namespace

// A read-only memo becomes a grey single line.
FieldBinding makeFieldEditor(const Field &f, QWidget *parent)
{
    FieldBinding b = f.kind == FieldKind::Memo && !f.readOnly ? memoEditor(f, parent) : lineEditor(f, parent);
    b.column = f.column;
    // A set field is what tells storeValue to parse the text by kind.
    b.field = f;
    b.widget->setObjectName(f.objectName);
    b.widget->setToolTip(f.caption);
    return b;
}

QVariant storeValue(const FieldBinding &binding)
{
    const QVariant raw = binding.get();
    // A window's own binding has no field, and its value is written as get gives it.
    if (!binding.field)
        return raw;
    const Field &f = *binding.field;
    // The trimmed text is used only for numbers. Text and memo return the raw string untrimmed.
    const QString text = trimCtl(variantText(raw));
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return raw.toString();
    case FieldKind::Integer: {
        // An empty number is stored as a null QVariant.
        if (text.isEmpty())
            return {};
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            throw Refusal(u"\"%1\" precisa ser um número inteiro."_s.arg(f.caption));
        return n;
    }
    case FieldKind::Money:
    case FieldKind::Real: {
        if (text.isEmpty())
            return {};
        bool ok = false;
        const double x = parseDecimalComma(text, &ok);
        if (!ok)
            throw Refusal(u"\"%1\" precisa ser um número (use a vírgula para os centavos)."_s.arg(f.caption));
        if (f.kind == FieldKind::Money)
            checkAmount(x, f.caption);
        return x;
    }
    }
    // Reached only for a kind the switch does not list.
    return raw;
}

} // namespace vellamar::gui
