// First run: a database without any user cannot be entered, so before the
// login the house's identification and the first user are written here,
// optionally with demonstration data.
#pragma once

#include "core/app/refusal.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vellamar {

class Database;

struct FirstRunData
{
    QString house;     // EMPRESA.EMPRESA
    QString address;   // EMPRESA.ENDERECO
    QString city;      // EMPRESA.CIDADE
    QString state;     // EMPRESA.ESTADO (UF)
    QString user;      // QUILLON.NOME
    QString password;  // QUILLON.SENHA
    QString password2; // typed again
    bool demo = false; // load demonstration data
};

// A first-run value refused: message() says what is wrong, field() names
// the control to focus ("house", "address", "city", "state", "user",
// "password", "password2").
class FirstRunRefusal : public Refusal
{
public:
    FirstRunRefusal(QString message, QString field) : Refusal(std::move(message)), m_field(std::move(field)) {}
    const QString &field() const { return m_field; }

private:
    QString m_field;
};

// Throws FirstRunRefusal for the first thing wrong with the data; returns
// when it can be written.
void validateFirstRun(const FirstRunData &data);

// Thrown when the database already has a user: nothing is written.
class UsersExist : public std::runtime_error
{
public:
    UsersExist() : std::runtime_error("users exist") {}
};

// Writes the house row, the first user (level 0) and, when asked, the
// demonstration data, all in one transaction. Names are stored the way the
// login will see them typed (upper case). Returns what was done, one line
// per step. Throws UsersExist, FirstRunRefusal (validation) or DbError.
QStringList writeFirstRun(Database &db, const FirstRunData &data);

// Loads the demonstration data (categories, rooms, payment forms, product
// groups, products with stock) inside the caller's transaction. Returns
// the summary lines.
QStringList loadDemoData(Database &db);

} // namespace vellamar
