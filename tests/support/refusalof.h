// What the operator would be told: the text of the Refusal fn throws, or an
// empty text when fn goes through.
#pragma once

#include "core/app/refusal.h"

#include <QString>

namespace vellamar::test {

template <class Fn> QString refusalOf(Fn fn)
{
    try {
        fn();
    } catch (const Refusal &r) {
        return r.message();
    }
    return QString();
}

} // namespace vellamar::test
