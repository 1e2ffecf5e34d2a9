/*
 * Appends one line per database failure to the home's log file, rotating the file first once it
 * has reached MaxLogBytes. Every text in an entry is flattened so the entry stays on one line. The
 * engine text and the statement are passed through withoutPasswords before they are written.
 */
#include "core/app/errorlog.h"

#include "core/app/database.h"
#include "core/app/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// Moves vellamar.log to .1, .1 to .2 …, dropping the oldest.
void rotate(const QString &path)
{
    // With KeptLogs 3, .3 is removed, then .2 becomes .3 and .1 becomes .2, then the live file
    // becomes .1. Going from the oldest down keeps each rename from landing on a name that still
    // exists.
    QFile::remove(path + u".%1"_s.arg(KeptLogs));
    for (int i = KeptLogs - 1; i >= 1; --i)
        QFile::rename(path + u".%1"_s.arg(i), path + u".%1"_s.arg(i + 1));
    QFile::rename(path, path + u".1"_s);
}

QString oneLine(const QString &text)
{
    QString flat = text;
    // A CRLF pair is replaced before lone LFs so it counts as one break; simplified() then
    // collapses tabs and runs of spaces.
    flat.replace(u"\r\n"_s, u" | "_s);
    flat.replace(u'\n', u" | "_s);
    return flat.simplified();
}

} // namespace

QString errorLogPath(const QString &home)
{
    return QDir(home).filePath(u"vellamar.log"_s);
}

QString withoutPasswords(const QString &text)
{
    // Group 1 keeps the keyword and its spaces as written, so "password  'abc'" becomes "password
    // '***'". A double-quoted value is also rewritten with single quotes.
    static const QRegularExpression password(u"(PASSWORD\\s*)('[^']*'|\"[^\"]*\")"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(password, u"\\1'***'"_s);
    return out;
}

void logDbError(const QString &home, const QString &context, const DbError &error, const QDateTime &at)
{
    if (home.isEmpty())
        return;
    try {
        const QString path = errorLogPath(home);
        // A missing file has size 0, so the first entry never rotates.
        if (QFileInfo(path).size() >= MaxLogBytes)
            rotate(path);
        QFile file(path);
        // Created private to its user, whatever the umask.
        if (!file.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
        // Seven fields, with "-" standing in for a missing code; the outcome-unknown note is
        // appended only for such errors.
        const QString entry = u"%1 operador=%2 | %3 | %4 | código %5 | banco: %6 | comando: %7%8\n"_s.arg(
            at.toString(u"yyyy-MM-dd HH:mm:ss"_s), session().operatorName.trimmed(), oneLine(context),
            oneLine(error.userMessage()), error.code().isEmpty() ? u"-"_s : error.code(),
            oneLine(withoutPasswords(error.engineText())), oneLine(withoutPasswords(error.statement())),
            error.isOutcomeUnknown() ? u" | resultado desconhecido"_s : QString());
        file.write(entry.toUtf8());
    } catch (...) {
        // Nothing more to do: the operator is told the failure anyway.
    }
}

} // namespace vellamar
