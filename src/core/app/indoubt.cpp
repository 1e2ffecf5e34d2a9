/*
 * Writes the first message for a write whose outcome is unknown, then settles it by reconnecting
 * and running the write's read-back.
 */
#include "core/app/indoubt.h"

#include "core/app/database.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

QString outcomeUnknownText(const QString &whatWasRecorded)
{
    return u"Não foi possível saber se %1: a conexão com o banco de dados caiu durante a gravação.\n"
           "O programa vai reconectar e conferir o que ficou gravado."_s.arg(whatWasRecorded);
}

Settled settleInDoubt(Database &db, const InDoubtWrite &write, int timeoutMs)
{
    Settled s;
    // reconnected is set only after readBack returns. A DbError from either step leaves both flags
    // false and the message carries stillDown. Other exceptions propagate.
    try {
        db.reconnect(timeoutMs);
        const ReadBack r = write.readBack();
        s.reconnected = true;
        s.recorded = r.recorded;
        s.message = u"A conexão voltou. "_s + r.message;
    } catch (const DbError &e) {
        s.message = u"A conexão com o banco de dados não voltou (%1).\n"_s.arg(e.userMessage()) + write.stillDown;
    }
    return s;
}

} // namespace vellamar
