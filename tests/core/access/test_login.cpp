// The login rule on a table of users, and on a real users table.
#include "core/access/login.h"
#include "core/app/database.h"
#include "support/dbfixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Rows of (NOME, SENHA, SISTEMA); a null QVariant is a null column.
ResultSet users(const QList<QList<QVariant>> &rows)
{
    QVector<QVector<QVariant>> data;
    for (const QList<QVariant> &r : rows)
        data.append(QVector<QVariant>(r.begin(), r.end()));
    return ResultSet({u"NOME"_s, u"SENHA"_s, u"SISTEMA"_s}, data);
}

} // namespace

Q_DECLARE_METATYPE(ResultSet)

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void matching_data()
    {
        QTest::addColumn<ResultSet>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<int>("level");

        const ResultSet basic = users({{u"maria"_s, u"abc"_s, 0}, {u"  JOSE "_s, u" x1 "_s, 1}});
        QTest::newRow("lower-case stored, typed in capitals") << basic << u"MARIA"_s << u"ABC"_s << true << u"maria"_s << 0;
        QTest::newRow("blanks around") << basic << u" JOSE  "_s << u"X1"_s << true << u"  JOSE "_s << 1;
        QTest::newRow("wrong password") << basic << u"MARIA"_s << u"ABD"_s << false << QString() << 0;
        QTest::newRow("password of another user") << basic << u"MARIA"_s << u"X1"_s << false << QString() << 0;
        QTest::newRow("control characters trimmed") << basic << u"\tMARIA\n"_s << u"ABC\r"_s << true << u"maria"_s << 0;

        const ResultSet accented = users({{u"joão"_s, u"ç1"_s, 0}});
        QTest::newRow("accented lower-case never matches") << accented << u"JOÃO"_s << u"Ç1"_s << false << QString() << 0;
        QTest::newRow("accented same case matches") << accented << u"JOãO"_s << u"ç1"_s << true << u"joão"_s << 0;

        const ResultSet twice = users({{u"ANA"_s, u"1"_s, 1}, {u"BIA"_s, u"2"_s, 0}, {u"ana"_s, u"1"_s, 2}});
        QTest::newRow("last matching row wins") << twice << u"ANA"_s << u"1"_s << true << u"ana"_s << 2;

        const ResultSet blank = users({{QVariant(), QVariant(), QVariant()}});
        QTest::newRow("user with neither name nor password never matches")
            << blank << QString() << u"  "_s << false << QString() << 0;
        const ResultSet nameless = users({{u"  "_s, u"77"_s, 0}, {QVariant(), QVariant(), 1}});
        QTest::newRow("nameless user with a password still matches")
            << nameless << QString() << u"77"_s << true << u"  "_s << 0;

        QTest::newRow("empty table") << users({}) << u"A"_s << u"B"_s << false << QString() << 0;
    }
    void matching()
    {
        QFETCH(ResultSet, table);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, operatorName);
        QFETCH(int, level);
        const LoginMatch m = matchLogin(table, name, password);
        QCOMPARE(m.ok, ok);
        QCOMPARE(m.name, operatorName);
        QCOMPARE(m.level, level);
    }

    void gateOnDatabase()
    {
        LogonFixture fx;
        Database *db = fx.db.get();
        Database &logon = fx.logon;
        QVERIFY(!hasUsers(*db));

        // An empty users table: every confirmation fails, the fourth ends it.
        LoginGate empty;
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(empty.confirm(logon, u"A"_s, u"B"_s, nullptr), LoginGate::Failed);
        QCOMPARE(empty.confirm(logon, u"A"_s, u"B"_s, nullptr), LoginGate::Exhausted);

        // A row left with neither name nor password is no user: the house
        // still gets its first-run questions, and empty fields open nothing.
        db->exec(u"insert into quillon (id) values (9)"_s);
        QVERIFY(!hasUsers(*db));
        LoginGate blank;
        QCOMPARE(blank.confirm(logon, QString(), QString(), nullptr), LoginGate::Failed);

        db->exec(u"insert into quillon (id, nome, senha, sistema) values (1, 'caixa', 'um', 1)"_s);
        db->exec(u"insert into quillon (id, nome, senha, sistema) values (2, 'GERENTE', 'dois', null)"_s);
        QVERIFY(hasUsers(*db));

        LoginGate gate;
        LoginMatch m;
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"DOIS"_s, &m), LoginGate::Failed);
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"X"_s, &m), LoginGate::Failed);
        QCOMPARE(gate.confirm(logon, u"CAIXA"_s, u"UM"_s, &m), LoginGate::Success);
        QCOMPARE(m.name, u"caixa"_s);
        QCOMPARE(m.level, 1);
        QCOMPARE(gate.failures(), 2);
        QCOMPARE(gate.confirm(logon, u"GERENTE"_s, u"DOIS"_s, &m), LoginGate::Success);
        QCOMPARE(m.level, 0); // null reads as 0
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "test_login.moc"
