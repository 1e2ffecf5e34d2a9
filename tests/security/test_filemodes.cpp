// Another local user reads nothing of the house: what the program creates in
// a home (the folder, the database, backups/, each backup, the settings
// file) is its user's alone whatever the umask, and what was there before is
// never loosened.
#include "core/app/home.h"
#include "support/headlessprogram.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// The Unix mode bits of path (0 when it is missing).
int modeOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return int(st.st_mode & 0777);
#else
    Q_UNUSED(path);
    return 0;
#endif
}

QString octal(int mode)
{
    return u"0"_s + QString::number(mode, 8);
}

QStringList setupArgs(const QString &home)
{
    return {u"--home"_s,    home,           u"--setup"_s,  u"--house"_s, u"Hotel Teste"_s, u"--address"_s,
            u"Rua A, 1"_s,  u"--city"_s,    u"Santos"_s,   u"--state"_s, u"SP"_s,           u"--user"_s,
            u"ADMIN"_s};
}

} // namespace

class TestFileModes : public QObject
{
    Q_OBJECT

#ifdef Q_OS_UNIX
    mode_t m_umask = 0;
#endif

private slots:
    void initTestCase()
    {
#ifdef Q_OS_UNIX
        // The usual desktop umask: without care, folders come out 0755 and
        // files 0644, readable by every local user.
        m_umask = ::umask(022);
#else
        QSKIP("file modes are a Unix matter; on Windows the home sits in the user's own profile");
#endif
    }

    void cleanupTestCase()
    {
#ifdef Q_OS_UNIX
        ::umask(m_umask);
#endif
    }

    // A new home made by the set-up, then a backup into it.
    void newHomeIsPrivate()
    {
        TempHome parent;
        const QString home = QDir(parent.path()).filePath(u"casa/nova"_s);
        const Run setup = runProgram(setupArgs(home), "abc\n");
        QVERIFY2(setup.code == 0, qPrintable(describe(setup)));
        // Input for a backup that asks who is making it; ignored otherwise.
        const Run backup = runProgram({u"--home"_s, home, u"--backup"_s}, "ADMIN\nabc\n");
        QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
        const QStringList backups = QDir(home + u"/backups"_s).entryList({u"*.fbk"_s}, QDir::Files);
        QCOMPARE(backups.size(), 1);

        const struct
        {
            QString path;
            int mode;
        } expected[] = {
            {home, 0700},
            {localDatabasePath(home), 0600},
            {home + u"/backups"_s, 0700},
            {home + u"/backups/"_s + backups.first(), 0600},
        };
        for (const auto &e : expected)
            QVERIFY2(modeOf(e.path) == e.mode,
                     qPrintable(u"%1 is %2, expected %3"_s.arg(e.path, octal(modeOf(e.path)), octal(e.mode))));
    }

    // Writing the settings file again narrows it; a home folder that was
    // there before keeps its mode (the owner chose it).
    void settingsNarrowedExistingFolderKept()
    {
        TempHome home;
        QVERIFY(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                       | QFileDevice::ExeGroup));
        const int before = modeOf(home.path());
        QVERIFY(makePrivateFolder(home.path()));
        QCOMPARE(octal(modeOf(home.path())), octal(before));

        const QString ini = settingsFilePath(home.path());
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther));
        writeSettingsFile(ini, u"192.168.0.10"_s);
        QCOMPARE(octal(modeOf(ini)), u"0600"_s);
        QCOMPARE(readSettingsFirstLine(ini), u"192.168.0.10"_s);

        const QString fresh = QDir(home.path()).filePath(u"outra"_s);
        QVERIFY(makePrivateFolder(fresh));
        QCOMPARE(octal(modeOf(fresh)), u"0700"_s);
    }
};

QTEST_GUILESS_MAIN(TestFileModes)
#include "test_filemodes.moc"
