// Passwords kept as salted, slow hashes: PBKDF2-HMAC-SHA256 from OpenSSL's
// libcrypto. A stored hash reads "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in Base64), so the cost can be raised later without
// locking out anyone: a hash made with fewer iterations is still checked,
// and hashIsWeak() says it should be made again at the next login.
#pragma once

#include <QString>

namespace vellamar {

// The iterations a new hash gets.
inline constexpr int kPasswordIterations = 120000;

// A new hash of password, with a fresh random salt.
QString hashPassword(const QString &password, int iterations = kPasswordIterations);

// True when stored is a hash this program made and password gives it.
// Anything else (empty, damaged, an unknown scheme, absurd costs) is false.
bool verifyPassword(const QString &password, const QString &stored);

// True when stored was made with fewer iterations than a new hash gets, or
// is not a hash this program reads.
bool hashIsWeak(const QString &stored);

} // namespace vellamar
