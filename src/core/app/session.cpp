/*
 * Gives the whole program one shared Session, built on first use.
 */
#include "core/app/session.h"

namespace vellamar {

Session &session()
{
    static Session s;
    return s;
}

} // namespace vellamar
