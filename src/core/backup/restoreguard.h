// What a restore checks in the database it restored before that database
// may take the house's place: that it holds nothing beyond what this
// version's creation script makes (a trigger, a procedure or a function can
// change every figure the program writes), and whose house it is.
#pragma once

#include <QString>
#include <QStringList>

namespace vellamar {

class Database;

// One line per object the database holds beyond the creation script, in
// Portuguese: triggers (on tables or on the database) the script does not
// make, or makes otherwise (another table, another body, switched off),
// procedures, functions (external ones included), packages, views and
// external tables. Empty when there is nothing. Throws DbError.
QStringList objectsBeyondSchema(Database &db);

// The house a database belongs to: EMPRESA's name and CNPJ.
struct HouseIdentity
{
    QString name;
    QString cnpj;
    // "POUSADA X (CNPJ 12.345.678/0001-90)", or "(sem nome)".
    QString text() const;
};

// Throws DbError; an empty identity when the table has no row.
HouseIdentity houseIdentity(Database &db);

// Whether two identities name the same house: the same CNPJ (digits only)
// when both have one, else the same name (blanks and case aside). A house
// with neither name nor CNPJ (a fresh database) matches any.
bool sameHouse(const HouseIdentity &a, const HouseIdentity &b);

} // namespace vellamar
