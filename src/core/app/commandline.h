// The program's command line, read before anything else runs: which
// command without a screen it asks for, and that command's options. Pure
// (no file, no database), so it can be fuzzed: each command's runner then
// works on what this gave.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vellamar {

enum class CommandKind {
    Window,               // no command: the program's windows
    Setup,                // --setup
    Backup,               // --backup [FILE]
    Restore,              // --restore FILE
    ProtectServer,        // --protect-server
    CloseDefaultPassword, // --close-default-password
};

struct CommandLine
{
    CommandKind kind = CommandKind::Window;
    // Why the line cannot be run, in the operator's words; empty when it
    // can. The runner prints it with its usage.
    QString error;
    QMap<QString, QString> values; // valued options given (the last value)
    QSet<QString> flags;           // options without a value given
    QStringList positional;

    bool isSet(const QString &name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString &name) const { return values.value(name); }
};

// The command the arguments (program name first) ask for, by its own flag
// alone, so that a line with a mistyped option still reaches its command,
// which says what is wrong. The first of --setup, --backup/--restore and
// the server commands wins; none: Window.
CommandKind commandOf(const QStringList &arguments);

// Reads the arguments for the command they ask for: its options only, each
// once-valued option's last value, and the command's own rules (what must
// be there, what goes together). Never throws.
CommandLine parseCommandLine(const QStringList &arguments);

} // namespace vellamar
