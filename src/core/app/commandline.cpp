/*
 * Reads the command line in two steps: commandOf picks the command by its own flag alone, then
 * parseCommandLine registers only that command's options with QCommandLineParser and copies the
 * given values and flags into a CommandLine. ruleBroken then adds the checks the parser cannot
 * make. Failures come back as text in CommandLine::error, not as exceptions.
 */
#include "core/app/commandline.h"

#include <QCommandLineParser>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Scans past the program name for -name or --name exactly, and with withValue also --name=value:
// e.g. --restore=b.fbk counts for restore only when withValue is true.
bool given(const QStringList &arguments, const QStringList &names, bool withValue = false)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        for (const QString &n : names) {
            if (a == u"--"_s + n || a == u"-"_s + n)
                return true;
            if (withValue && a.startsWith(u"--"_s + n + u'='))
                return true;
        }
    }
    return false;
}

struct OptionSet
{
    QStringList valued;
    QStringList flags;
};

// Each command's own flags are registered too, so the parser accepts them; the Window case is
// never asked for, since parseCommandLine returns before reaching here.
OptionSet optionsOf(CommandKind kind)
{
    switch (kind) {
    case CommandKind::Setup:
        return {{u"home"_s, u"house"_s, u"address"_s, u"city"_s, u"state"_s, u"user"_s, u"password-file"_s,
                 u"password"_s},
                {u"setup"_s, u"demo"_s}};
    case CommandKind::Backup:
    case CommandKind::Restore:
        // Backup and Restore share one set, so ruleBroken can refuse a line that gives both.
        return {{u"home"_s, u"restore"_s, u"user"_s, u"password-file"_s}, {u"backup"_s, u"accept-other-house"_s}};
    case CommandKind::ProtectServer:
    case CommandKind::CloseDefaultPassword:
        return {{u"home"_s, u"password-file"_s}, {u"protect-server"_s, u"close-default-password"_s}};
    case CommandKind::Window:
        break;
    }
    return {{u"home"_s}, {}};
}

// The command's own rules, past what the parser checks.
QString ruleBroken(const CommandLine &c)
{
    switch (c.kind) {
    case CommandKind::Setup: {
        if (c.isSet(u"password"_s))
            // Whatever is on the command line can be read by every user of
            // this computer (the process list) while the program runs.
            return u"--password não é aceita: a senha ficaria visível para qualquer usuário deste computador na "
                   "lista de processos. Grave a senha na primeira linha de um arquivo e use --password-file "
                   "ARQUIVO, ou passe-a pela entrada padrão."_s;
        if (!c.positional.isEmpty())
            return u"argumento inesperado: "_s + c.positional.join(u' ');
        QStringList missing;
        for (const QString &name : {u"house"_s, u"address"_s, u"city"_s, u"state"_s, u"user"_s})
            if (!c.isSet(name))
                missing << u"--"_s + name;
        if (!missing.isEmpty())
            return u"faltam as opções "_s + missing.join(u", "_s) + u"."_s;
        return {};
    }
    case CommandKind::Backup:
    case CommandKind::Restore: {
        const bool backup = c.isSet(u"backup"_s), restore = c.isSet(u"restore"_s);
        // Refuses both flags or neither, more than one file, and any file given apart from
        // --restore's value: e.g. --restore a b leaves b positional and is refused.
        if (backup == restore || c.positional.size() > 1 || (restore && !c.positional.isEmpty()))
            return u"use --backup [ARQUIVO] ou --restore ARQUIVO, um de cada vez."_s;
        if (restore && c.value(u"restore"_s).trimmed().isEmpty())
            return u"informe o arquivo do backup a restaurar."_s;
        return {};
    }
    case CommandKind::ProtectServer:
    case CommandKind::CloseDefaultPassword:
        if (!c.positional.isEmpty())
            return u"argumento inesperado: "_s + c.positional.join(u' ');
        // Equal means both flags or neither, since commandOf may have picked either one.
        if (c.isSet(u"protect-server"_s) == c.isSet(u"close-default-password"_s))
            return u"use --protect-server ou --close-default-password, um de cada vez."_s;
        return {};
    case CommandKind::Window:
        break;
    }
    return {};
}

} // namespace

CommandKind commandOf(const QStringList &arguments)
{
    // The order of these checks decides which command wins when several flags appear; restore is
    // checked with withValue because its file may follow an equals sign.
    if (given(arguments, {u"setup"_s}))
        return CommandKind::Setup;
    if (given(arguments, {u"restore"_s}, true))
        return CommandKind::Restore;
    if (given(arguments, {u"backup"_s}))
        return CommandKind::Backup;
    if (given(arguments, {u"protect-server"_s}))
        return CommandKind::ProtectServer;
    if (given(arguments, {u"close-default-password"_s}))
        return CommandKind::CloseDefaultPassword;
    return CommandKind::Window;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine c;
    c.kind = commandOf(arguments);
    if (c.kind == CommandKind::Window)
        return c; // the window's own parser reads the rest
    const OptionSet options = optionsOf(c.kind);
    QCommandLineParser parser;
    // Makes -home read as --home, as given() already accepts.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QString &name : options.valued)
        parser.addOption(QCommandLineOption(name, QString(), u"VALOR"_s));
    for (const QString &name : options.flags)
        parser.addOption(QCommandLineOption(name));
    // An empty list gets a program name, since the parser skips the first entry.
    if (!parser.parse(arguments.isEmpty() ? QStringList{u"vellamar"_s} : arguments)) {
        c.error = parser.errorText();
        return c;
    }
    for (const QString &name : options.valued)
        if (parser.isSet(name))
            c.values.insert(name, parser.value(name));
    for (const QString &name : options.flags)
        if (parser.isSet(name))
            c.flags.insert(name);
    c.positional = parser.positionalArguments();
    // Reached only when the parser accepted the line, so error holds at most one message.
    c.error = ruleBroken(c);
    return c;
}

} // namespace vellamar
