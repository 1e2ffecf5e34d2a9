// The environment a test starts the program in when it runs it without a
// screen (--setup, --backup, --restore).
#pragma once

#include <QProcessEnvironment>

namespace vellamar::test {

// The test's own environment without a display. Under the sanitizer build
// the child keeps every check but the leak check at exit: the embedded
// engine's threads still running then make the leak checker's own tracer
// fail now and then, which would read as the program failing.
inline QProcessEnvironment headlessProgramEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    // Other builds ignore the variable.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + QStringLiteral(":detect_leaks=0"));
    return env;
}

} // namespace vellamar::test
