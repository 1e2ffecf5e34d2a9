#include "core/access/servercode.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Digits and letters without I, L, O and U: nothing to mistake when read
// aloud or copied by hand.
const QString kAlphabet = u"0123456789ABCDEFGHJKMNPQRSTVWXYZ"_s;
constexpr int kIdLength = 4;       // the user's name: VELLAMAR_ and these
constexpr int kSecretLength = 15;  // the password: 75 random bits
constexpr int kCodeLength = kIdLength + kSecretLength + 1;
const QString kUserPrefix = u"VELLAMAR_"_s;
const QString kRole = u"RDB$ADMIN"_s;

QChar checkLetter(const QString &body)
{
    const QByteArray h = QCryptographicHash::hash(body.toLatin1(), QCryptographicHash::Sha256);
    return kAlphabet.at(quint8(h.at(0)) & 31);
}

QString grouped(const QString &plain)
{
    QStringList groups;
    for (int i = 0; i < plain.size(); i += 4)
        groups << plain.mid(i, 4);
    return groups.join(QLatin1Char('-'));
}

// The code's letters alone, or empty when it is not a code.
QString plainCode(const QString &typed)
{
    QString plain;
    for (QChar c : typed.toUpper()) {
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        if (c == QLatin1Char('O'))
            c = QLatin1Char('0');
        else if (c == QLatin1Char('I') || c == QLatin1Char('L'))
            c = QLatin1Char('1');
        if (!kAlphabet.contains(c))
            return {};
        plain += c;
    }
    if (plain.size() != kCodeLength || checkLetter(plain.left(kCodeLength - 1)) != plain.back())
        return {};
    return plain;
}

} // namespace

QString randomServerText(int length)
{
    QString t;
    t.reserve(length);
    for (int i = 0; i < length; ++i)
        t += kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size()))));
    return t;
}

QString newServerCode()
{
    const QString body = randomServerText(kIdLength + kSecretLength);
    return grouped(body + checkLetter(body));
}

QString normalisedServerCode(const QString &typed)
{
    const QString plain = plainCode(typed);
    return plain.isEmpty() ? QString() : grouped(plain);
}

std::optional<DbLogin> loginFromServerCode(const QString &code)
{
    const QString plain = plainCode(code);
    if (plain.isEmpty())
        return std::nullopt;
    return DbLogin{kUserPrefix + plain.left(kIdLength), plain.mid(kIdLength, kSecretLength), kRole};
}

} // namespace vellamar
