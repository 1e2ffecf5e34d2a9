// The description of one registry table: its name, key, generator, order and
// the fields a registry window shows and writes. Every statement the record
// store builds takes its identifiers from here (and only from here), so a
// description is checked once, when a store is made over it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vellamar::registries {

enum class FieldKind {
    Text,    // one line of text
    Memo,    // several lines of text
    Integer, // a whole number
    Money,   // an amount, two decimals on screen, rounded to cents
    Real,    // a number with decimals (quantities, rates)
};

enum class LetterCase {
    AsTyped,
    Upper, // upper-cased whole, accented letters included
    Lower, // letters A to Z lowered (e-mail fields)
};

struct Field
{
    QString column;                   // upper-case column name
    QString caption;                  // the label over the entry
    FieldKind kind = FieldKind::Text;
    int maxLength = 0;                // characters (text, memo); 0: no limit
    LetterCase letterCase = LetterCase::AsTyped;
    int weight = -1;                  // share of spare grid width; -1: maxLength for text, 0 for numbers
    bool searchable = false;          // the name search filters on it and lists it
    QString gridTitle;                // column title in the grid; empty: not in the grid
    QString objectName;               // the entry's control name; empty: no entry (written by code)
    bool readOnly = false;            // shown, never typed into (the key)
    bool required = false;            // a row is not written while it is blank

    bool isNumber() const { return kind == FieldKind::Integer || kind == FieldKind::Money || kind == FieldKind::Real; }
    bool isText() const { return kind == FieldKind::Text || kind == FieldKind::Memo; }
    int gridWeight() const;
};

// Rows of another table that point at this one: a row they point at is
// not deleted ("… usado por N …").
struct Reference
{
    QString table;
    QString column;
    QString what; // plural noun with its own article-free wording: "produto(s)"
};

// A column of this table that holds the key of a row of another table
// (a product's group): the row is locked while a row pointing at it is
// written, so it cannot be deleted under the write.
struct Lookup
{
    QString column; // this table's column
    QString table;  // the other table
    QString key;    // the other table's column the value matches
    QString chosen; // "O grupo escolhido": the subject of the refusal
};

// The values of one row, by upper-case column name.
using Record = QVariantMap;

struct TableSpec
{
    QString table;            // "FORMAPAGA"
    QString key = QStringLiteral("ID"); // empty: a table of one row (the house's own)
    QString generator;        // drawn for a new row's key; empty: the caller gives the key
    QString order;            // the grid's order: column names, comma separated; empty: by key
    int maxKey = 0;           // highest key a new row may take; 0: no ceiling
    QList<Field> fields;      // the key may be one of them (read-only, shown)
    QList<Reference> referencedBy;
    QList<Lookup> refersTo;

    bool singleRow() const { return key.isEmpty(); }
    const Field *field(const QString &column) const;
    // The first searchable field: what the name search filters on.
    const Field *searchField() const;
    // Fields shown in the grid, in order.
    QList<Field> gridFields() const;

    // Throws std::invalid_argument when a name is not a plain identifier
    // or a field appears twice.
    void check() const;
};

// Builders for the descriptions: each gives the common shape, and a
// description sets whatever else its field needs on the result.
// A field of that kind with its entry's control name.
Field makeField(const QString &column, const QString &caption, FieldKind kind = FieldKind::Text,
                const QString &objectName = {});
// A text entry of at most maxLength characters, shown in that case.
Field textField(const QString &column, const QString &caption, int maxLength, const QString &objectName,
                LetterCase letterCase = LetterCase::Upper);
// The key ID, shown ("Codigo") and never typed.
Field keyField(const QString &gridTitle, const QString &objectName = QStringLiteral("DBEdit1"));
// The name a registry is searched by (NOME): upper case, required, listed.
Field nameField(const QString &caption, int maxLength, const QString &gridTitle,
                const QString &objectName = QStringLiteral("DBEdit2"));
// An amount with two decimals, listed under gridTitle.
Field moneyField(const QString &column, const QString &caption, const QString &gridTitle,
                 const QString &objectName);
// A table keyed by ID, numbered from the generator of that name (the
// table's own when empty), listed in key order.
TableSpec keyedTable(const QString &table, const QString &generator = {});

// Raises the whole text (Upper, accented letters included) or lowers the
// letters A to Z (Lower), as the case asks.
QString applyLetterCase(const QString &text, LetterCase letterCase);

// Identifiers the store pastes into statements: letters, digits, _ and $,
// starting with a letter, at most 63 characters.
bool isPlainIdentifier(const QString &name);

} // namespace vellamar::registries
