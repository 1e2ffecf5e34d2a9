/*
 * Makes and checks stored password hashes with PBKDF2-HMAC-SHA256. hashPassword draws a random
 * 16-byte salt, derives 32 bytes and joins scheme, iteration count, salt and hash with '$'.
 * verifyPassword and hashIsWeak both go through parse, which accepts only that four-part form with
 * a cost inside the bounds, a salt of at least 8 bytes and a 32-byte hash, so a value failing any
 * of these never verifies and always counts as weak.
 */
#include "core/access/passwordhash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds on a stored cost: below the lower one a hash is worthless, above
// the upper one checking it would hang the login.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;
const QString kScheme = u"pbkdf2-sha256"_s;

// Throws std::runtime_error when OpenSSL reports failure instead of handing back the untouched
// buffer, so neither hashing nor checking goes on with a result that was never derived.
QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

struct Parsed
{
    bool ok = false;
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

Parsed parse(const QString &stored)
{
    Parsed p;
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return p;
    bool number = false;
    p.iterations = parts[1].toInt(&number);
    // A cost outside 1000 to 10000000 makes the value unreadable, so verifyPassword returns false
    // at once instead of running an endless derivation.
    if (!number || p.iterations < kMinIterations || p.iterations > kMaxIterations)
        return p;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The salt may be 8 bytes or more (new ones have 16); the hash must be exactly kHashBytes,
    // since verifyPassword compares that many bytes.
    if (!salt || !hash || salt.decoded.size() < 8 || hash.decoded.size() != kHashBytes)
        return p;
    p.salt = salt.decoded;
    p.hash = hash.decoded;
    p.ok = true;
    return p;
}

} // namespace

QString hashPassword(const QString &password, int iterations)
{
    if (iterations < kMinIterations || iterations > kMaxIterations)
        throw std::invalid_argument("hashPassword: iterations out of bounds");
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for a salt");
    const QByteArray hash = derive(password.toUtf8(), salt, iterations);
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString &password, const QString &stored)
{
    // Trimmed, so blanks around the stored column do not spoil the parse.
    const Parsed p = parse(stored.trimmed());
    if (!p.ok)
        return false;
    const QByteArray hash = derive(password.toUtf8(), p.salt, p.iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(hash.constData(), p.hash.constData(), kHashBytes) == 0;
}

bool hashIsWeak(const QString &stored)
{
    const Parsed p = parse(stored.trimmed());
    // A value parse rejects also counts as weak.
    return !p.ok || p.iterations < kPasswordIterations;
}

} // namespace vellamar
