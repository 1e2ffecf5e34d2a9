// Runs one of the program's commands without a screen in the test's own
// process, as main() would: the arguments after the program's name, the
// given text as standard input, and what it printed kept.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vellamar::test {

struct CommandOutcome
{
    int code = -1;
    QString out;
    QString err;
};

using CommandFn = int (*)(const QStringList &, QTextStream &, QTextStream &, QTextStream &);

inline CommandOutcome runCommand(CommandFn command, const QStringList &args, const QString &input)
{
    QString inText = input, outText, errText;
    QTextStream in(&inText, QIODevice::ReadOnly), out(&outText), err(&errText);
    CommandOutcome o;
    o.code = command(QStringList{QStringLiteral("vellamar")} + args, in, out, err);
    out.flush();
    err.flush();
    o.out = outText;
    o.err = errText;
    return o;
}

} // namespace vellamar::test
