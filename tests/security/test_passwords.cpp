// What someone holding a copy of a new house's database or of its backup, or
// watching the process list during the set-up, learns of its passwords:
// nothing. Each row is an attack, run against the program itself.
#include "core/app/home.h"
#include "support/headlessprogram.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

const QByteArray kPassword = "SEGREDO9";

QStringList setupArgs(const QString &home)
{
    return {u"--home"_s, home,        u"--setup"_s, u"--house"_s, u"Hotel Teste"_s, u"--address"_s, u"Rua A, 1"_s,
            u"--city"_s, u"Santos"_s, u"--state"_s, u"SP"_s,      u"--user"_s,       u"ADMIN"_s};
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPasswords : public QObject
{
    Q_OBJECT
private slots:
    void attacks_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::newRow("read the password out of a new house's database file") << u"database"_s;
        QTest::newRow("read the password out of a backup") << u"backup"_s;
        QTest::newRow("read the password in the process list of --setup") << u"command line"_s;
    }
    void attacks()
    {
        QFETCH(QString, attack);
        TempHome parent;
        const QString home = QDir(parent.path()).filePath(u"casa"_s);

        if (attack == u"command line"_s) {
            // The only way to put it there is refused before anything is made.
            QStringList args = setupArgs(home);
            args << u"--password"_s << QString::fromLatin1(kPassword);
            const Run r = runProgram(args);
            QVERIFY2(r.code == 2, qPrintable(describe(r)));
            QVERIFY2(r.err.contains(u"--password-file"_s) && r.err.contains(u"lista de processos"_s),
                     qPrintable(r.err));
            QVERIFY(!QFile::exists(localDatabasePath(home)));
            return;
        }

        const Run setup = runProgram(setupArgs(home), kPassword + "\n");
        QVERIFY2(setup.code == 0, qPrintable(describe(setup)));
        QString file = localDatabasePath(home);
        if (attack == u"backup"_s) {
            const Run backup = runProgram({u"--home"_s, home, u"--backup"_s}, "ADMIN\n" + kPassword + "\n");
            QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
            const QStringList backups = QDir(home + u"/backups"_s).entryList({u"*.fbk"_s}, QDir::Files);
            QCOMPARE(backups.size(), 1);
            file = home + u"/backups/"_s + backups.first();
        }
        const QByteArray bytes = contents(file);
        QVERIFY(bytes.size() > 4096);
        // The user is there; the password, in no form an attacker would try.
        QVERIFY(bytes.contains("ADMIN"));
        for (const QByteArray &form : {kPassword, kPassword.toLower(), QByteArray("S\0E\0G\0R\0E\0D\0O\0" "9", 15)})
            QVERIFY2(!bytes.contains(form), form.constData());
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "test_passwords.moc"
