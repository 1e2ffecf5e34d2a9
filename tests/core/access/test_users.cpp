// The users' upkeep on a real database, embedded and through the server:
// a user is written whole or not at all, names are unique whatever their
// case (also when two workstations add the same name at once), numbers
// come from the insert's own transaction, the user logged in and the last
// user with full access stay, passwords are kept as the login reads them:
// hashed, and plain in SENHA only while the house keeps older workstations
// working.
#include "core/access/login.h"
#include "core/access/passwords.h"
#include "core/access/users.h"
#include "core/app/refusal.h"
#include "support/modedatabases.h"
#include "support/refusalof.h"
#include "support/testdb.h"

#include <QTest>
#include <QThread>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

class TestUsers : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    Database *prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        db.exec(u"DELETE FROM QUILLON"_s);
        db.exec(u"SET GENERATOR SENHA TO 0"_s);
        db.exec(u"UPDATE EMPRESA SET SENHACOMPAT = 'N'"_s);
        return &db;
    }
    static void insertRaw(Database &db, int id, const QVariant &nome, const QVariant &senha, const QVariant &sistema)
    {
        db.exec(u"INSERT INTO QUILLON (ID, NOME, SENHA, MASTER, SISTEMA) VALUES (:id, :n, :s, 'N', :l)"_s,
                {{"id", id}, {"n", nome}, {"s", senha}, {"l", sistema}});
        db.exec(u"SET GENERATOR SENHA TO %1"_s.arg(id));
    }
    static QStringList rows(Database &db)
    {
        QStringList out;
        const ResultSet rs = db.select(u"SELECT ID, NOME, SENHA, MASTER, SISTEMA FROM QUILLON ORDER BY ID"_s);
        for (int r = 0; r < rs.rowCount(); ++r)
            // A closed SENHA (random each time) shows as "-".
            out << u"%1|%2|%3|%4|%5"_s.arg(rs.text(r, u"ID"_s), rs.text(r, u"NOME"_s),
                                            isClosedPlainValue(rs.text(r, u"SENHA"_s)) ? u"-"_s
                                                                                       : rs.text(r, u"SENHA"_s),
                                            rs.text(r, u"MASTER"_s),
                                            rs.isNull(r, u"SISTEMA"_s) ? u"null"_s : rs.text(r, u"SISTEMA"_s));
        return out;
    }
    // Whether the password opens the user of that name, by the login's rule
    // on the row as stored.
    static bool opens(Database &db, const QString &name, const QString &password)
    {
        return matchLogin(db.select(u"SELECT NOME, SENHA, SENHAHASH, SISTEMA FROM QUILLON"_s), name, password,
                          keepsPlainPasswords(db))
            .ok;
    }
private slots:
    void initTestCase()
    {
        m_dbs.open();
    }
    void cleanupTestCase()
    {
        m_dbs.close();
    }

#define OPEN_DATABASE()                                                                                        \
    VELLAMAR_FETCH_MODE();                                                                                     \
    Database &db = *prepare(server)

    void addChangeRemove_data() { ModeDatabases::addRows(); }
    void addChangeRemove()
    {
        OPEN_DATABASE();
        UserAccounts users(db, u"ANA"_s);
        QCOMPARE(users.add(u"ana"_s, u"x1"_s, kFullAccess), 1);
        // A quote in a password is kept; letters raised, outer blanks gone.
        QCOMPARE(users.add(u" bia "_s, u"d'a"_s, kCashOnly), 2);
        QCOMPARE(rows(db), (QStringList{u"1|ANA|-|N|0"_s, u"2|BIA|-|N|1"_s}));
        // The list holds no password; the login opens with what was typed.
        QVERIFY(!users.all().hasColumn(u"SENHA"_s));
        QVERIFY(!users.all().hasColumn(u"SENHAHASH"_s));
        QVERIFY(opens(db, u"BIA"_s, u"D'A"_s));
        QVERIFY(opens(db, u"ana"_s, u"x1"_s));

        users.change(2, u"nova"_s, kFullAccess);
        QCOMPARE(rows(db), (QStringList{u"1|ANA|-|N|0"_s, u"2|BIA|-|N|0"_s}));
        QVERIFY(opens(db, u"BIA"_s, u"NOVA"_s));
        QVERIFY(!opens(db, u"BIA"_s, u"D'A"_s));
        // A blank password changes the level alone.
        users.change(2, u"  "_s, kCashOnly);
        QCOMPARE(rows(db), (QStringList{u"1|ANA|-|N|0"_s, u"2|BIA|-|N|1"_s}));
        QVERIFY(opens(db, u"BIA"_s, u"NOVA"_s));
        QVERIFY(users.remove(2));
        QVERIFY(!users.remove(2)); // already gone
        QCOMPARE(rows(db), QStringList{u"1|ANA|-|N|0"_s});
        QVERIFY(refusalOf([&] { users.change(2, u"z"_s, 0); }).contains(u"excluído em outro terminal"_s));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        struct Case
        {
            const char *row;
            const char *name;
            const char *password;
            const char *message;
        };
        // Stored before: "maria" (lower case, an old row) and "JOSE".
        const Case cases[] = {
            {"empty name", "", "abc", "Preencha \"Nome\""},
            {"blank name", "   ", "abc", "Preencha \"Nome\""},
            {"empty password", "CARLA", "", "Preencha \"Senha\""},
            {"blank password", "CARLA", "  \t", "Preencha \"Senha\""},
            {"both empty", "", "", "Preencha \"Nome\""},
            {"same name, other case", "MARIA", "1", "Já existe um usuário com o nome MARIA"},
            {"same name, blanks around", " jose ", "1", "Já existe um usuário com o nome JOSE"},
            {"name too long", "ABCDEFGHIJKLMNOP", "1", "\"Nome\" aceita no máximo 15"},
            {"password too long", "CARLA", "12345678901", "\"Senha\" aceita no máximo 10"},
        };
        for (bool server : {false, true}) {
            for (const Case &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.row)
                    << server << QString::fromLatin1(c.name) << QString::fromLatin1(c.password)
                    << QString::fromUtf8(c.message);
        }
    }
    void refusedWrites()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        OPEN_DATABASE();
        insertRaw(db, 1, u"maria"_s, u"A"_s, 0);
        insertRaw(db, 2, u"JOSE"_s, u"B"_s, 1);
        const QStringList before = rows(db);
        UserAccounts users(db, u"maria"_s);
        const QString refused = refusalOf([&] { users.add(name, password, kFullAccess); });
        QVERIFY2(refused.contains(message), qPrintable(refused));
        QVERIFY(refused.contains(u"Nada foi gravado"_s));
        QCOMPARE(rows(db), before);
        // No number was drawn for it either.
        QCOMPARE(db.scalar(u"SELECT GEN_ID(SENHA, 0) FROM RDB$DATABASE"_s).toInt(), 2);
        // Nothing lets a login with both fields empty through.
        QVERIFY(!opens(db, QString(), QString()));
        // A blank password on a change keeps the password.
        if (password.trimmed().isEmpty()) {
            users.change(2, password, kCashOnly);
            QVERIFY(opens(db, u"JOSE"_s, u"B"_s));
        }
        QCOMPARE(rows(db), before);
    }

    void usersThatStay_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QVariant>("otherLevel"); // SISTEMA of the second user
        QTest::addColumn<bool>("anaDeletable");
        for (bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s: other is cash only", mode) << server << QVariant(1) << false;
            QTest::addRow("%s: other is full (0)", mode) << server << QVariant(0) << true;
            QTest::addRow("%s: other is full (null)", mode) << server << QVariant() << true;
            QTest::addRow("%s: other is full (2)", mode) << server << QVariant(2) << true;
        }
    }
    void usersThatStay()
    {
        QFETCH(QVariant, otherLevel);
        QFETCH(bool, anaDeletable);
        OPEN_DATABASE();
        insertRaw(db, 1, u"ana"_s, u"A"_s, 0);
        insertRaw(db, 2, u"BIA"_s, u"B"_s, otherLevel);
        insertRaw(db, 3, u"CAIO"_s, u"C"_s, 1); // logged in
        UserAccounts users(db, u"caio"_s);

        // The user logged in is not deleted (whatever the case of the name).
        QCOMPARE(refusalOf([&] { users.remove(3); }),
                 u"CAIO é o usuário que está usando o sistema e não pode ser excluído."_s);
        const QString anaRefused = refusalOf([&] { users.remove(1); });
        if (anaDeletable) {
            QCOMPARE(anaRefused, QString());
            // Now BIA is the last one with full access.
            QCOMPARE(refusalOf([&] { users.remove(2); }),
                     u"BIA é o último usuário com acesso total ao sistema e não pode ser excluído."_s);
            QVERIFY(refusalOf([&] { users.change(2, u"b"_s, kCashOnly); }).contains(u"último usuário com acesso total"_s));
            QCOMPARE(rows(db).size(), 2);
        } else {
            QCOMPARE(anaRefused, u"ana é o último usuário com acesso total ao sistema e não pode ser excluído."_s);
            // Nor may the last one lose full access; a cash-only user goes.
            QVERIFY(refusalOf([&] { users.change(1, u"a"_s, kCashOnly); }).contains(u"último usuário com acesso total"_s));
            QCOMPARE(rows(db).first(), u"1|ana|A|N|0"_s);
            QVERIFY(users.remove(2));
        }
        // A nameless row (left by older versions) does not count as a
        // full-access user and may always go.
        insertRaw(db, 9, QVariant(), QVariant(), 0);
        QVERIFY(users.remove(9));
    }

    // A new password starts the user's failed logins from zero; a level
    // change alone does not. While the house keeps plain passwords a user
    // is written in SENHA too.
    void newPasswordClearsFailures_data() { ModeDatabases::addRows(); }
    void newPasswordClearsFailures()
    {
        OPEN_DATABASE();
        UserAccounts users(db, u"ADM"_s);
        users.add(u"ADM"_s, u"A"_s, kFullAccess);
        const int ana = users.add(u"ANA"_s, u"velha"_s, kCashOnly);
        db.exec(u"UPDATE QUILLON SET FALHAS = 9, ULTIMAFALHA = CURRENT_TIMESTAMP WHERE ID = :id"_s, {{"id", ana}});
        users.change(ana, QString(), kCashOnly);
        QCOMPARE(db.scalar(u"SELECT FALHAS FROM QUILLON WHERE ID = :id"_s, {{"id", ana}}).toInt(), 9);
        users.change(ana, u"nova"_s, kCashOnly);
        QCOMPARE(db.scalar(u"SELECT FALHAS FROM QUILLON WHERE ID = :id"_s, {{"id", ana}}).toInt(), 0);
        QVERIFY(db.scalar(u"SELECT ULTIMAFALHA FROM QUILLON WHERE ID = :id"_s, {{"id", ana}}).isNull());

        db.exec(u"UPDATE EMPRESA SET SENHACOMPAT = NULL"_s);
        QVERIFY(users.keepsPlainPasswords());
        users.add(u"BIA"_s, u"b1"_s, kCashOnly);
        users.change(ana, u"outra"_s, kCashOnly);
        QCOMPARE(rows(db), (QStringList{u"1|ADM|-|N|0"_s, u"2|ANA|OUTRA|N|1"_s, u"3|BIA|B1|N|1"_s}));
        QVERIFY(opens(db, u"ANA"_s, u"OUTRA"_s));
    }

    void twoWorkstationsAddTheSameName_data() { ModeDatabases::addRows(); }
    void twoWorkstationsAddTheSameName()
    {
        OPEN_DATABASE();
        insertRaw(db, 1, u"ADM"_s, u"A"_s, 0);
        // Workstation A adds "NOVO" and has not committed yet when B adds
        // "novo": B waits for A, then sees A's user and is refused.
        QString refusedB;
        QString errorB;
        int idB = 0;
        {
            Transaction holding(db);
            UserAccounts a(db, u"ADM"_s);
            QCOMPARE(a.add(u"NOVO"_s, u"1"_s, kFullAccess), 2);
            std::thread b([&] {
                auto other = secondConnection(db);
                UserAccounts accounts(*other, u"ADM"_s);
                try {
                    idB = accounts.add(u"novo"_s, u"2"_s, kCashOnly);
                } catch (const Refusal &r) {
                    refusedB = r.message();
                } catch (const DbError &e) {
                    errorB = e.userMessage() + u" / "_s + e.engineText();
                }
                other.reset();
            });
            QVERIFY(waitForLockWaiter(db)); // B is waiting now
            holding.commit();
            b.join();
        }
        QCOMPARE(errorB, QString());
        QCOMPARE(idB, 0);
        QCOMPARE(refusedB, u"Já existe um usuário com o nome NOVO. Nada foi gravado."_s);
        QCOMPARE(rows(db), (QStringList{u"1|ADM|A|N|0"_s, u"2|NOVO|-|N|0"_s}));

        // Two different names at once: each gets the number of its own row.
        int idC = 0;
        {
            Transaction holding(db);
            UserAccounts a(db, u"ADM"_s);
            const int idA = a.add(u"ANA"_s, u"1"_s, kFullAccess);
            std::thread c([&] {
                auto other = secondConnection(db);
                idC = UserAccounts(*other, u"ADM"_s).add(u"CIA"_s, u"2"_s, kCashOnly);
                other.reset();
            });
            QVERIFY(waitForLockWaiter(db));
            holding.commit();
            c.join();
            QCOMPARE(db.scalar(u"SELECT NOME FROM QUILLON WHERE ID = :id"_s, {{"id", idA}}).toString(), u"ANA"_s);
        }
        QCOMPARE(db.scalar(u"SELECT NOME FROM QUILLON WHERE ID = :id"_s, {{"id", idC}}).toString(), u"CIA"_s);
        QCOMPARE(rows(db).size(), 4);
    }
};

QTEST_MAIN(TestUsers)
#include "test_users.moc"
