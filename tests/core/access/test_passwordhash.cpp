// Password hashes: a hash opens with its password alone, two hashes of one
// password differ (each has its salt), a damaged or foreign stored value
// opens nothing and does not hang, and a weaker cost is flagged to be made
// again.
#include "core/access/passwordhash.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;

class TestPasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        const QString hash = hashPassword(u"SEÇ'1"_s);
        QVERIFY(hash.startsWith(u"pbkdf2-sha256$%1$"_s.arg(kPasswordIterations)));
        QVERIFY(hash.size() <= 120); // QUILLON.SENHAHASH
        QVERIFY(!hash.contains(u"SEÇ"_s));
        QVERIFY(verifyPassword(u"SEÇ'1"_s, hash));
        QVERIFY(!verifyPassword(u"SEÇ'2"_s, hash));
        QVERIFY(!verifyPassword(u"seç'1"_s, hash)); // the caller folds case, not the hash
        QVERIFY(!verifyPassword(QString(), hash));
        QVERIFY(!hashIsWeak(hash));

        // Each hash has its own salt.
        QVERIFY(hashPassword(u"SEÇ'1"_s) != hash);
        // An empty password is a password too (users written without one).
        QVERIFY(verifyPassword(QString(), hashPassword(QString())));
    }

    void storedValuesThatOpenNothing_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = hashPassword(u"ABC"_s, 1000);
        const QStringList parts = good.split(u'$');
        QTest::newRow("empty") << QString();
        QTest::newRow("the password itself") << u"ABC"_s;
        QTest::newRow("unknown scheme") << QString(good).replace(u"pbkdf2-sha256"_s, u"md5"_s);
        QTest::newRow("cost too low") << u"pbkdf2-sha256$1$%1$%2"_s.arg(parts[2], parts[3]);
        QTest::newRow("cost absurd") << u"pbkdf2-sha256$2000000000$%1$%2"_s.arg(parts[2], parts[3]);
        QTest::newRow("cost not a number") << u"pbkdf2-sha256$mil$%1$%2"_s.arg(parts[2], parts[3]);
        QTest::newRow("salt not Base64") << u"pbkdf2-sha256$1000$@@@@$%1"_s.arg(parts[3]);
        QTest::newRow("hash cut short") << good.left(good.size() - 8);
        QTest::newRow("a part missing") << u"pbkdf2-sha256$1000$%1"_s.arg(parts[3]);
        QTest::newRow("a part too many") << good + u"$x"_s;
        QTest::newRow("another password's hash") << hashPassword(u"ABD"_s, 1000);
    }
    void storedValuesThatOpenNothing()
    {
        QFETCH(QString, stored);
        QVERIFY(!verifyPassword(u"ABC"_s, stored));
        QVERIFY(!verifyPassword(QString(), stored));
    }

    void weakHashes()
    {
        QVERIFY(hashIsWeak(hashPassword(u"ABC"_s, 1000)));
        QVERIFY(verifyPassword(u"ABC"_s, hashPassword(u"ABC"_s, 1000)));
        QVERIFY(hashIsWeak(QString()));
        QVERIFY(hashIsWeak(u"ABC"_s));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, hashPassword(u"ABC"_s, 10));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "test_passwordhash.moc"
