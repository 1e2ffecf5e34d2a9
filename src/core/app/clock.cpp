/*
 * Serves every time read from one replaceable source, falling back to the system clock when none
 * is set.
 */
#include "core/app/clock.h"

namespace vellamar::clock {

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}

} // namespace

QDateTime now()
{
    const auto &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDateTime nowWhole()
{
    const QDateTime n = now();
    const QTime t = n.time();
    return QDateTime(n.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDate today()
{
    return now().date();
}

void set(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

// Captures this, so advance() and setMoment() take effect at once; destruction empties the source
// again.
ScopedClock::ScopedClock(const QDateTime &at) : m_at(at)
{
    set([this] { return m_at; });
}

ScopedClock::~ScopedClock()
{
    set({});
}

} // namespace vellamar::clock
