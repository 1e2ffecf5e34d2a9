// The error log of the home folder: what an entry holds, the file's mode,
// rotation, and no password ever written.
#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/session.h"
#include "support/testdb.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

// Exercises logDbError and withoutPasswords against a temporary home folder. Each slot checks the
// log file that errorLogPath names: an entry's layout, the file's permissions, password blanking
// and rotation.
class TestErrorLog : public QObject
{
    Q_OBJECT

    static QString read(const QString &path)
    {
        QFile f(path);
        // An unopenable or missing file reads as an empty string, so a log that was never written
        // fails the content checks instead of aborting the test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // The entry header is built from the given time and from the operator name held in session().
    // The context, the error code, the database message and the statement follow it.
    void anEntryTellsWhatAndWhere()
    {
        TempHome home;
        session().operatorName = u"MARIA"_s;
        const DbError e(u"O registro foi alterado por outro terminal ao mesmo tempo. Tente novamente."_s,
                        u"deadlock\nupdate conflicts with concurrent update"_s, u"-913"_s,
                        u"update QUARTOS set BLOQUEADO = :b\n where CODIGO = :c"_s);
        logDbError(home.path(), u"Pagamento da Estadia: A conta não foi fechada"_s, e,
                   QDateTime(QDate(2026, 12, 13), QTime(10, 5, 7)));
        const QString path = errorLogPath(home.path());
        const QString text = read(path);
        // Exactly one newline proves the line breaks inside the database message and the statement
        // were turned into " | " rather than written out, as the next checks confirm.
        QCOMPARE(text.count(u'\n'), 1); // one line an entry
        QVERIFY2(text.startsWith(
                     u"2026-12-13 10:05:07 operador=MARIA | Pagamento da Estadia: A conta não foi fechada"_s),
                 qPrintable(text));
        QVERIFY2(text.contains(u"código -913"_s), qPrintable(text));
        QVERIFY2(text.contains(u"banco: deadlock | update conflicts with concurrent update"_s),
                 qPrintable(text));
        QVERIFY2(text.contains(u"comando: update QUARTOS set BLOQUEADO = :b | where CODIGO = :c"_s),
                 qPrintable(text));
        // The mask keeps only the group and other read/write bits, so an empty result means only
        // the owner can read or write the log.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                  QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // No home folder: nothing written, nothing thrown.
        logDbError(QString(), u"x"_s, e);
    }

    // Both quote styles and a lower-case keyword are covered. The blanked form always comes back
    // in single quotes as '***', and a statement with no password passes through unchanged.
    void passwordsAreBlanked_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("kept");
        QTest::newRow("single quotes")
            << u"ALTER USER SYSDBA PASSWORD 'segredo1'"_s << u"ALTER USER SYSDBA PASSWORD '***'"_s;
        QTest::newRow("lower case, double quotes")
            << u"create user casa password \"segredo1\" grant admin role"_s
            << u"create user casa password '***' grant admin role"_s;
        QTest::newRow("nothing to blank") << u"select * from QUARTOS"_s << u"select * from QUARTOS"_s;
    }
    void passwordsAreBlanked()
    {
        QFETCH(QString, statement);
        QFETCH(QString, kept);
        QCOMPARE(withoutPasswords(statement), kept);
        TempHome home;
        // The statement is passed as both the database message and the command, so the check
        // covers both places where it lands in the entry.
        logDbError(home.path(), u"x"_s, DbError(u"Erro no banco de dados."_s, statement, {}, statement));
        const QString text = read(errorLogPath(home.path()));
        QVERIFY2(!text.contains(u"segredo1"_s), qPrintable(text));
    }

    // Each entry carries a 4000-character message. For instance, a limit of 40000 bytes with 3
    // kept logs would give 10 × 5 = 50 entries, enough to rotate several times.
    void theLogIsRotated()
    {
        TempHome home;
        const QString path = errorLogPath(home.path());
        const DbError e(u"Erro no banco de dados."_s, QString(4000, u'x'), {}, {});
        // Enough entries for the log to pass its size several times.
        const int entries = int(MaxLogBytes / 4000) * (KeptLogs + 2);
        for (int i = 0; i < entries; ++i)
            logDbError(home.path(), u"entrada %1"_s.arg(i), e);
        // The 8192 bytes of slack allow the current file to end slightly past the limit by about
        // one entry's header and text.
        QVERIFY(QFileInfo(path).size() <= MaxLogBytes + 8192);
        // Numbered copies .1 through .KeptLogs must exist, and none past that count, so the oldest
        // copy is dropped on each rotation.
        for (int i = 1; i <= KeptLogs; ++i)
            QVERIFY2(QFileInfo::exists(path + u".%1"_s.arg(i)), qPrintable(path + u".%1"_s.arg(i)));
        QVERIFY(!QFileInfo::exists(path + u".%1"_s.arg(KeptLogs + 1)));
        // The trailing space stops "entrada 1" from matching inside "entrada 12". The newest entry
        // must sit in the current file, not in a rotated copy.
        QVERIFY(read(path).contains(u"entrada %1 "_s.arg(entries - 1)));
    }
};

QTEST_GUILESS_MAIN(TestErrorLog)
#include "test_errorlog.moc"
