/*
 * Decides and builds what goes into the SENHA column. The EMPRESA setting says whether plain
 * passwords stay; otherwise SENHA gets a closed value, a leading control character and random
 * letters, which isClosedPlainValue and holdsPlainPassword recognise by that first character.
 */
#include "core/access/passwords.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {
constexpr char16_t kClosedMark = 1;
constexpr int kClosedLength = 10;
} // namespace

bool keepsPlainPasswords(Database &db)
{
    const ResultSet row = db.select(u"select first 1 SENHACOMPAT from EMPRESA"_s);
    // No EMPRESA row, or any value other than N after trimming and upper-casing, keeps plain
    // passwords.
    return row.isEmpty() || trimCtl(row.text(0, u"SENHACOMPAT"_s)).toUpper() != u"N"_s;
}

QString closedPlainValue()
{
    static const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s;
    QString value(1, QChar(kClosedMark));
    QRandomGenerator *random = QRandomGenerator::system();
    while (value.size() < kClosedLength)
        value += letters.at(int(random->bounded(quint32(letters.size()))));
    return value;
}

bool isClosedPlainValue(const QString &senha)
{
    return senha.startsWith(QChar(kClosedMark));
}

bool holdsPlainPassword(const QString &senha)
{
    return !isClosedPlainValue(senha) && !trimCtl(senha).isEmpty();
}

QString plainColumnFor(const QString &password, bool keepPlain)
{
    return keepPlain ? password : closedPlainValue();
}

} // namespace vellamar
