#include "core/registries/guests.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

namespace {

Field textField(const char *column, const char *caption, int maxLength, LetterCase letterCase,
                const char *objectName)
{
    Field f;
    f.column = QString::fromLatin1(column);
    f.caption = QString::fromUtf8(caption);
    f.kind = FieldKind::Text;
    f.maxLength = maxLength;
    f.letterCase = letterCase;
    f.objectName = QString::fromLatin1(objectName);
    return f;
}

} // namespace

const TableSpec &guestsTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t;
        t.table = u"CLIENTES"_s;
        t.key = u"ID"_s;
        t.generator = u"CLIENTES"_s;
        t.order = u"ID"_s;
        Field id;
        id.column = u"ID"_s;
        id.caption = u"Codigo"_s;
        id.kind = FieldKind::Integer;
        id.gridTitle = u"CODIGO"_s;
        id.objectName = u"DBEdit1"_s;
        id.readOnly = true;
        Field nome = textField("NOME", "Hospede", 40, LetterCase::Upper, "DBEdit2");
        nome.searchable = true;
        nome.gridTitle = u"NOME"_s;
        Field numero;
        numero.column = u"NUMERO"_s;
        numero.caption = u"Número"_s;
        numero.kind = FieldKind::Integer;
        numero.objectName = u"DBEdit4"_s;
        Field cpf = textField("CNPJ", "CPF", 18, LetterCase::Upper, "DBEdit18");
        cpf.gridTitle = u"CPF"_s;
        t.fields = {id,
                    nome,
                    textField("ENDERECO", "Endereço", 50, LetterCase::Upper, "DBEdit3"),
                    numero,
                    textField("CIDADE", "Cidade", 20, LetterCase::Upper, "DBEdit5"),
                    textField("ESTADO", "Estado", 2, LetterCase::Upper, "DBEdit6"),
                    textField("CEP", "CEP", 9, LetterCase::Upper, "DBEdit7"),
                    textField("NACIONALIDADE", "Nacionalidade", 30, LetterCase::Upper, "DBEdit8"),
                    textField("FONE", "Celular", 18, LetterCase::Upper, "DBEdit9"),
                    textField("FAX", "Telefone", 18, LetterCase::AsTyped, "DBEdit10"),
                    textField("EMAIL", "E-mail", 40, LetterCase::Lower, "DBEdit11"),
                    cpf,
                    textField("ESTADUAL", "RG", 18, LetterCase::Upper, "DBEdit12")};
        return t;
    }();
    return tableSpec;
}

QString cpfAsTyped(const QString &typed)
{
    return trimCtl(upperAZ(typed));
}

QStringList cpfStoredForms(const QString &cpf)
{
    const QString text = cpfAsTyped(cpf);
    QStringList forms{text};
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    if (digits.match(text).hasMatch() && text.startsWith(u'0')) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok)
            forms << QString::number(n);
    }
    return forms;
}

QVariant guestWithCpf(Database &db, const QString &cpf)
{
    const QStringList forms = cpfStoredForms(cpf);
    if (forms.first().isEmpty())
        return {};
    for (const QString &form : forms) {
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
