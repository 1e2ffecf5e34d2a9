#include "core/access/accesslevel.h"

#include "core/app/database.h"
#include "core/app/refusal.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

void requireFullAccessFor(const Database &db, const QString &what)
{
    // Level 1 is the cash functions only; any other value is full access.
    if (db.operatorLevel() == 1)
        throw Refusal(u"Somente um usuário com acesso total ao sistema pode %1. Nada foi feito."_s.arg(what));
}

} // namespace vellamar
