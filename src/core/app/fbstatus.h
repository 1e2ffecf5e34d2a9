// Reading a Firebird client status vector: whether a call failed and the
// engine's own words for why. Shared by the calls made without the Qt
// driver (creating a database, probing a server, the services manager).
#pragma once

#include <QString>

#include <ibase.h>

namespace vellamar::fbstatus {

// The engine's messages of a status vector, one per line.
inline QString statusText(const ISC_STATUS *status)
{
    QString out;
    char buf[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QString::fromLocal8Bit(buf);
    }
    return out;
}

// True when the status vector holds an error.
inline bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

} // namespace vellamar::fbstatus
