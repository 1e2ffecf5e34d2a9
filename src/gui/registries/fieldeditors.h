// The entries a registry window makes for the fields of its description,
// and the binding that moves a value between a column and its entry.
#pragma once

#include "core/registries/tablespec.h"

#include <QVariant>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace vellamar::gui {

struct FieldBinding
{
    QString column;
    QWidget *widget = nullptr;
    // What the entry holds. For an entry made from a field description
    // (field set) this is the text as typed, read by storeValue(); a
    // window's own binding gives the value to write as it stands.
    std::function<QVariant()> get;
    std::function<void(const QVariant &)> set;
    std::optional<registries::Field> field;
};

// Makes the entry for a field (a line, several lines for a memo, a
// read-only line for a shown-only field) with its case, length and number
// rules, and the binding for it.
FieldBinding makeFieldEditor(const registries::Field &field, QWidget *parent);

// The value to write for what the binding's entry holds. Throws Refusal
// when a number cannot be read, or an amount is outside 0 to MaxAmount
// (numberbounds.h).
QVariant storeValue(const FieldBinding &binding);

// Keeps what is typed in the case asked (upper case whole, lower case A to
// Z), cursor in place.
void keepLetterCase(QLineEdit *edit, registries::LetterCase letterCase);

} // namespace vellamar::gui
