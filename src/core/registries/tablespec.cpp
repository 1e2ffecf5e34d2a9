/*
 * Implements the table description's look-ups, its soundness check and the builders that
 * descriptions are assembled from. The builders stack: textField, keyField and moneyField start
 * from makeField, and nameField starts from textField, each setting a few more members. check()
 * passes every identifier through isPlainIdentifier before any statement uses it. field() relies
 * on check() having refused duplicate columns.
 */
#include "core/registries/tablespec.h"

#include "core/app/text.h"

#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

int Field::gridWeight() const
{
    // An explicit weight wins. Otherwise a 40-character text takes 40, a number takes 0, and a
    // text with no limit takes 1, so it still gets some width.
    if (weight >= 0)
        return weight;
    if (isNumber())
        return 0;
    return maxLength > 0 ? maxLength : 1;
}

const Field *TableSpec::field(const QString &column) const
{
    for (const Field &f : fields) {
        // The match ignores case and stops at the first hit; check() refuses columns that are
        // equal once upper-cased, so at most one can match.
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

const Field *TableSpec::searchField() const
{
    for (const Field &f : fields) {
        if (f.searchable)
            return &f;
    }
    return nullptr;
}

QList<Field> TableSpec::gridFields() const
{
    QList<Field> out;
    for (const Field &f : fields) {
        if (!f.gridTitle.isEmpty())
            out << f;
    }
    return out;
}

bool isPlainIdentifier(const QString &name)
{
    // One letter plus up to 62 more gives the 63-character ceiling; an empty name fails.
    static const QRegularExpression re(u"^[A-Za-z][A-Za-z0-9_$]{0,62}$"_s);
    return re.match(name).hasMatch();
}

void TableSpec::check() const
{
    auto require = [](const QString &name, const char *what) {
        if (!isPlainIdentifier(name))
            throw std::invalid_argument(std::string("registry description: bad ") + what + " name '"
                                        + name.toStdString() + "'");
    };
    require(table, "table");
    // A single-row table has an empty key, which would otherwise fail the identifier test.
    if (!singleRow())
        require(key, "key");
    if (!generator.isEmpty())
        require(generator, "generator");
    // Each comma part is a column and an optional ASC or DESC. "CODIGO, ID" and "NOME DESC" pass,
    // and "NOME DESC X" fails. A blank part, such as the second one in "ID, ", simplifies to an
    // empty name and is refused.
    for (const QString &part : order.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        require(words.value(0), "order");
        if (words.size() > 2 || (words.size() == 2 && words.at(1).compare(u"DESC"_s, Qt::CaseInsensitive) != 0
                                 && words.at(1).compare(u"ASC"_s, Qt::CaseInsensitive) != 0))
            throw std::invalid_argument("registry description: bad order '" + order.toStdString() + "'");
    }
    QSet<QString> seen;
    for (const Field &f : fields) {
        require(f.column, "column");
        if (seen.contains(f.column.toUpper()))
            throw std::invalid_argument("registry description: column twice '" + f.column.toStdString() + "'");
        seen.insert(f.column.toUpper());
    }
    for (const Reference &r : referencedBy) {
        require(r.table, "referring table");
        require(r.column, "referring column");
    }
}

Field makeField(const QString &column, const QString &caption, FieldKind kind, const QString &objectName)
{
    Field f;
    f.column = column;
    f.caption = caption;
    f.kind = kind;
    f.objectName = objectName;
    return f;
}

Field textField(const QString &column, const QString &caption, int maxLength, const QString &objectName,
                LetterCase letterCase)
{
    Field f = makeField(column, caption, FieldKind::Text, objectName);
    f.maxLength = maxLength;
    f.letterCase = letterCase;
    return f;
}

Field keyField(const QString &gridTitle, const QString &objectName)
{
    Field f = makeField(QStringLiteral("ID"), QStringLiteral("Codigo"), FieldKind::Integer, objectName);
    f.gridTitle = gridTitle;
    f.readOnly = true;
    return f;
}

Field nameField(const QString &caption, int maxLength, const QString &gridTitle, const QString &objectName)
{
    Field f = textField(QStringLiteral("NOME"), caption, maxLength, objectName);
    f.searchable = true;
    f.required = true;
    f.gridTitle = gridTitle;
    return f;
}

Field moneyField(const QString &column, const QString &caption, const QString &gridTitle,
                 const QString &objectName)
{
    Field f = makeField(column, caption, FieldKind::Money, objectName);
    f.gridTitle = gridTitle;
    return f;
}

TableSpec keyedTable(const QString &table, const QString &generator)
{
    TableSpec t;
    t.table = table;
    t.key = QStringLiteral("ID");
    // For example, keyedTable("FORNECEDOR") draws keys from the generator FORNECEDOR and lists
    // rows by ID.
    t.generator = generator.isEmpty() ? table : generator;
    t.order = QStringLiteral("ID");
    return t;
}

QString applyLetterCase(const QString &text, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper:
        return upperWhole(text);
    case LetterCase::Lower: {
        QString out = text;
        for (QChar &c : out) {
            // Only ASCII capitals shift, by 32 ('A' 65 becomes 'a' 97); accented capitals stay as
            // typed.
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
        return out;
    }
    case LetterCase::AsTyped:
        break;
    }
    return text;
}

} // namespace vellamar::registries
