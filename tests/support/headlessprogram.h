// The environment a test starts the program in when it runs it without a
// screen (--setup, --backup, --restore).
#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

// What one headless run of the program did.
struct Run
{
    int code = -1; // -2: it crashed
    QString out;
    QString err;
};

// Runs the program itself (VELLAMAR_BIN_DIR/vellamar) without a screen,
// writing input to its standard input, and waits for it to end.
inline Run runProgram(const QStringList &args, const QByteArray &input = {})
{
    using namespace Qt::Literals::StringLiterals;
    Run r;
    const QString bin = qEnvironmentVariable("VELLAMAR_BIN_DIR") + u"/vellamar"_s;
    if (!QFile::exists(bin)) {
        r.err = u"the vellamar program is not built: "_s + bin;
        return r;
    }
    QProcess p;
    p.setProcessEnvironment(headlessProgramEnvironment());
    p.start(bin, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(5000);
        r.err = u"timed out"_s;
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString describe(const Run &r)
{
    using namespace Qt::Literals::StringLiterals;
    return u"exit %1\nout: %2\nerr: %3"_s.arg(r.code).arg(r.out, r.err);
}

} // namespace vellamar::test
