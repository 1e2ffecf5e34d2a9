// The guests (table CLIENTES) and the rules of their CPF: how a typed CPF
// is kept, how a guest is found by it (also when it was stored without its
// leading zeros), and whether its check digits are right.
#pragma once

#include "core/registries/tablespec.h"

#include <QStringList>
#include <QVariant>

namespace vellamar {
class Database;
}

namespace vellamar::registries {

// CLIENTES: "Codigo" from the generator CLIENTES, shown only; name,
// address, number, city, state, CEP, nationality, mobile, telephone,
// e-mail, CPF ("CNPJ") and RG ("ESTADUAL") with their case and lengths; by
// code, the order the rows were added in.
const TableSpec &guestsTable();

// The CPF as it is stored: trimmed and upper-cased whole; written with
// dots, dash, slash or blanks between its digits, the digits alone
// ("012.345.678-90" -> "01234567890", leading zeros kept). Anything else
// (older rows) as it is.
QString cpfAsTyped(const QString &typed);

// Letters typed in a CPF: refused with cpfLettersRefusal().
bool cpfHasLetters(const QString &typed);
QString cpfLettersRefusal();

// The texts a CPF may have been stored as: the CPF itself and, for a CPF
// of digits with leading zeros that reads as a 32-bit number, the same
// number without them (as guests were once stored: 1234567890), and for
// 11 digits the form with dots and dash that older workstations kept.
QStringList cpfStoredForms(const QString &cpf);
// The first digits of a CPF as older workstations stored them, with dots
// and dash where they fall: "1234" -> "123.4", "1234567890" ->
// "123.456.789-0".
QString cpfDottedPrefix(const QString &digits);

// The first guest (by code) whose CPF is one of the stored forms of cpf,
// the CPF as typed first; an invalid QVariant when none is.
QVariant guestWithCpf(Database &db, const QString &cpf);

enum class CpfDigits {
    NotChecked, // not a Brazilian CPF of 11 digits (a foreign document, a partial text)
    Valid,
    Invalid,    // 11 digits whose check digits do not agree (or all alike)
};

// Checks the two check digits of a CPF written as 11 digits or as
// 000.000.000-00 (the digits inside are checked); anything else is not
// checked.
CpfDigits checkCpf(const QString &cpf);

} // namespace vellamar::registries
