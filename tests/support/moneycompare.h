// Amounts in QCOMPARE: two that differ are named as the screens write them
// ("63,00" against "64,50"). Found by argument-dependent lookup, so a test
// only includes this header.
#pragma once

#include "core/app/money.h"

#include <QByteArray>

namespace vellamar {

inline char *toString(const Money &m)
{
    return qstrdup(m.text().toUtf8().constData());
}

} // namespace vellamar
