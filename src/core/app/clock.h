// The program's clock: the moment every rule, record and window takes as
// "now" (entry and exit of a stay, a closing's date, a cash movement, a
// report's heading). Read through here and nowhere else, so a test sets
// the moment it needs (ScopedClock) instead of waiting for it.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

namespace vellamar::clock {

// The moment now: the system clock, or the one a test put in place.
QDateTime now();
// now() to the whole second, as every stored time is kept.
QDateTime nowWhole();
QDate today();

// Puts a clock in place (empty: the system clock again).
void set(std::function<QDateTime()> source);

// While it lives, now() is the moment given (moved on with advance()).
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime &at);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
    void advance(qint64 seconds) { m_at = m_at.addSecs(seconds); }
    void setMoment(const QDateTime &at) { m_at = at; }

private:
    QDateTime m_at;
};

} // namespace vellamar::clock
