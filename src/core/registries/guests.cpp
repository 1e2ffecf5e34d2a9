/*
 * Describes the CLIENTES table and holds the CPF rules used with it. cpfAsTyped gives the form a
 * typed CPF is stored in. cpfStoredForms widens that into each text older rows may hold, and
 * guestWithCpf queries CLIENTES.CNPJ with each form in turn until one matches. checkCpf validates
 * only the plain and dotted 11-digit layouts and reports any other text as not checked, so foreign
 * documents are not judged.
 */
#include "core/registries/guests.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &guestsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"CLIENTES"_s);
        const Field id = keyField(u"CODIGO"_s);
        // Searchable and required: the store's search looks in this column, and normalised refuses
        // a blank name.
        Field nome = textField(u"NOME"_s, u"Hospede"_s, 40, u"DBEdit2"_s, LetterCase::Upper);
        nome.searchable = true;
        nome.required = true;
        nome.gridTitle = u"NOME"_s;
        const Field numero = makeField(u"NUMERO"_s, u"Número"_s, FieldKind::Integer, u"DBEdit4"_s);
        // The CPF is kept in the column named CNPJ; only its caption and grid title say CPF.
        Field cpf = textField(u"CNPJ"_s, u"CPF"_s, 18, u"DBEdit18"_s, LetterCase::Upper);
        cpf.gridTitle = u"CPF"_s;
        t.fields = {id,
                    nome,
                    textField(u"ENDERECO"_s, u"Endereço"_s, 50, u"DBEdit3"_s, LetterCase::Upper),
                    numero,
                    textField(u"CIDADE"_s, u"Cidade"_s, 20, u"DBEdit5"_s, LetterCase::Upper),
                    textField(u"ESTADO"_s, u"Estado"_s, 2, u"DBEdit6"_s, LetterCase::Upper),
                    textField(u"CEP"_s, u"CEP"_s, 9, u"DBEdit7"_s, LetterCase::Upper),
                    textField(u"NACIONALIDADE"_s, u"Nacionalidade"_s, 30, u"DBEdit8"_s, LetterCase::Upper),
                    textField(u"FONE"_s, u"Celular"_s, 18, u"DBEdit9"_s, LetterCase::Upper),
                    textField(u"FAX"_s, u"Telefone"_s, 18, u"DBEdit10"_s, LetterCase::AsTyped),
                    textField(u"EMAIL"_s, u"E-mail"_s, 40, u"DBEdit11"_s, LetterCase::Lower),
                    cpf,
                    textField(u"ESTADUAL"_s, u"RG"_s, 18, u"DBEdit12"_s, LetterCase::Upper)};
        return t;
    }();
    return tableSpec;
}

QString cpfAsTyped(const QString &typed)
{
    // Example: "012.345.678-90" matches the pattern below and becomes "01234567890"; "X1234"
    // starts with a letter and is returned as it is.
    const QString text = trimCtl(upperWhole(typed));
    // Digits written with dots, dashes, a slash or blanks are kept as the
    // digits alone.
    static const QRegularExpression punctuated(u"^[0-9][0-9./\\- ]*$"_s);
    if (!punctuated.match(text).hasMatch())
        return text;
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

bool cpfHasLetters(const QString &typed)
{
    for (const QChar c : typed) {
        if (c.isLetter())
            return true;
    }
    return false;
}

QString cpfLettersRefusal()
{
    return u"O CPF aceita só algarismos (pontos e traço podem ser digitados; são guardados só os números). "
           "Um documento estrangeiro vai no campo RG."_s;
}

QStringList cpfStoredForms(const QString &cpf)
{
    const QString text = cpfAsTyped(cpf);
    // The typed form comes first, so guestWithCpf tries it before any older form.
    QStringList forms{text};
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    if (!digits.match(text).hasMatch())
        return forms;
    // As older workstations kept it: with its dots and dash.
    if (text.size() == 11)
        forms << u"%1.%2.%3-%4"_s.arg(text.mid(0, 3), text.mid(3, 3), text.mid(6, 3), text.mid(9, 2));
    // toInt succeeds only within 32-bit range: "01234567890" adds 1234567890, while "09999999999"
    // overflows, sets ok to false and adds nothing.
    if (text.startsWith(u'0')) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok)
            forms << QString::number(n);
    }
    return forms;
}

QString cpfDottedPrefix(const QString &digits)
{
    QString out;
    // A dot goes before the 4th and 7th digit and a dash before the 10th, so any prefix gets only
    // the separators it reaches: "1234567" gives "123.456.7".
    for (int i = 0; i < digits.size(); ++i) {
        if (i == 3 || i == 6)
            out += u'.';
        else if (i == 9)
            out += u'-';
        out += digits.at(i);
    }
    return out;
}

QVariant guestWithCpf(Database &db, const QString &cpf)
{
    const QStringList forms = cpfStoredForms(cpf);
    // A blank CPF looks for no guest at all.
    if (forms.first().isEmpty())
        return {};
    for (const QString &form : forms) {
        // One query per form, lowest ID first; the first form with a hit decides, so the typed
        // form takes precedence over older ones.
        const ResultSet rs = db.select(u"SELECT FIRST 1 ID FROM CLIENTES WHERE CNPJ = :cpf ORDER BY ID"_s,
                                       {{"cpf", form}});
        if (!rs.isEmpty())
            return rs.value(0, 0);
    }
    return {};
}

CpfDigits checkCpf(const QString &cpf)
{
    static const QRegularExpression plain(u"^[0-9]{11}$"_s);
    static const QRegularExpression dotted(u"^[0-9]{3}\\.[0-9]{3}\\.[0-9]{3}-[0-9]{2}$"_s);
    const QString text = trimCtl(cpf);
    QString d;
    if (plain.match(text).hasMatch()) {
        d = text;
    } else if (dotted.match(text).hasMatch()) {
        for (const QChar c : text) {
            if (c.isDigit())
                d += c;
        }
    } else {
        return CpfDigits::NotChecked;
    }
    // Eleven equal digits pass the sums but are no one's CPF.
    if (d.count(d.at(0)) == d.size())
        return CpfDigits::Invalid;
    // digit(count) is the check digit over the first count digits, weighted count+1 down to 2,
    // taken as (sum*10) % 11 with a remainder of 10 read as 0. For first digits 111444777 the sum
    // is 162 and 1620 % 11 is 3, so the tenth digit must be 3.
    auto digit = [&d](int count) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += (d.at(i).unicode() - u'0') * (count + 1 - i);
        const int rest = (sum * 10) % 11;
        return rest == 10 ? 0 : rest;
    };
    const bool ok = digit(9) == d.at(9).unicode() - u'0' && digit(10) == d.at(10).unicode() - u'0';
    return ok ? CpfDigits::Valid : CpfDigits::Invalid;
}

} // namespace vellamar::registries
