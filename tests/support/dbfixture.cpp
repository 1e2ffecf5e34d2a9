/*
 * Builds the home, then a fresh database in it, then the logon alias.
 */
#include "support/dbfixture.h"

namespace vellamar::test {

LogonFixture::LogonFixture(const QString &server) : db(freshDatabase(home, server)), logon(*db)
{}

} // namespace vellamar::test
