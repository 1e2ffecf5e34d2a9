// First run: validation, what it writes, the refusal when a user exists,
// demonstration data only when asked, and the headless --setup mode with the
// password from standard input or a file, never from the command line.
#include "core/access/firstrun.h"
#include "core/access/login.h"
#include "core/access/setup.h"
#include "core/app/home.h"
#include "core/app/database.h"
#include "core/app/text.h"
#include "support/headlessprogram.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// A complete FirstRunData that validateFirstRun accepts, as the "ok" row shows; each validation
// row changes one field of it. Its mixed case and accents let writesHouseAndUserThatCanLogIn check
// what gets upper-cased.
FirstRunData good()
{
    FirstRunData d;
    d.house = u"Pousada Maré"_s;
    d.address = u"Rua A, 1"_s;
    d.city = u"Paraty"_s;
    // A lower-case two-letter state passes validation and is stored as "RJ".
    d.state = u"rj"_s;
    d.user = u"joão"_s;
    // The two passwords differ only in case, yet the "ok" row expects no refusal and the login
    // later opens with "SEÇ1", so they count as the same.
    d.password = u"seç1"_s;
    d.password2 = u"SEÇ1"_s;
    return d;
}

int count(Database &db, const QString &table)
{
    // The text is appended after "from", so callers can pass a table followed by a where clause,
    // as demonstrationData does.
    return db.scalar(u"select count(*) from "_s + table).toInt();
}

QStringList setupArgs(const QString &home, const QString &user, bool demo)
{
    // The first entry is the program name, as in argv. No password is passed, because setup reads
    // it from standard input or a file.
    QStringList a = {u"vellamar"_s, u"--home"_s, home, u"--setup"_s, u"--house"_s, u"Hotel Teste"_s,
                     u"--address"_s, u"Av. Central, 100"_s, u"--city"_s, u"Santos"_s, u"--state"_s, u"SP"_s,
                     u"--user"_s, user};
    if (demo)
        a << u"--demo"_s;
    return a;
}

// runSetup with input as its standard input.
int setup(const QStringList &args, const QString &input, QString *outText, QString *errText)
{
    // A copy is needed because a QTextStream over a QString takes a non-const pointer, and input
    // is const.
    QString inText = input;
    QTextStream in(&inText, QIODevice::ReadOnly), out(outText), err(errText);
    const int code = runSetup(args, in, out, err);
    // The streams buffer their writes, so they are flushed before the caller reads outText and
    // errText.
    out.flush();
    err.flush();
    return code;
}

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT
private slots:
    void validation_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("badField");
        // The "ok" row changes nothing and expects no refusal, so an empty badField means
        // validation passed.
        QTest::newRow("ok") << QString() << QString() << QString();
        QTest::newRow("no house") << u"house"_s << u"  "_s << u"house"_s;
        // 41 characters is refused, so the house name's limit is below that. The default name has
        // 12 characters.
        QTest::newRow("long house") << u"house"_s << QString(41, u'A') << u"house"_s;
        QTest::newRow("no city") << u"city"_s << QString() << u"city"_s;
        QTest::newRow("state of three") << u"state"_s << u"SPX"_s << u"state"_s;
        QTest::newRow("state with digit") << u"state"_s << u"S1"_s << u"state"_s;
        QTest::newRow("no user") << u"user"_s << QString() << u"user"_s;
        QTest::newRow("user of 16") << u"user"_s << QString(16, u'U') << u"user"_s;
        QTest::newRow("password of 11") << u"password"_s << QString(11, u'1') << u"password"_s;
        QTest::newRow("passwords differ") << u"password2"_s << u"outra"_s << u"password2"_s;
    }
    void validation()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, badField);
        FirstRunData d = good();
        // Maps each field name to the address of its member, so one row can overwrite any of them.
        // The address is not listed, so no row changes it.
        QMap<QString, QString *> f = {{u"house"_s, &d.house}, {u"city"_s, &d.city}, {u"state"_s, &d.state},
                                      {u"user"_s, &d.user}, {u"password"_s, &d.password},
                                      {u"password2"_s, &d.password2}};
        if (!field.isEmpty()) {
            *f.value(field) = value;
            // Copies the new password into password2 as well, so the row can only fail on the
            // password's own rule and never on a mismatch.
            if (field == u"password"_s)
                d.password2 = value;
        }
        // Stays empty when nothing is thrown. Comparing it with badField checks both that good
        // data passes and that a refusal names the right field.
        QString where;
        try {
            validateFirstRun(d);
        } catch (const FirstRunRefusal &r) {
            QVERIFY(!r.message().isEmpty());
            where = r.field();
        }
        QCOMPARE(where, badField);
    }

    void writesHouseAndUserThatCanLogIn()
    {
        TempHome home;
        auto db = freshDatabase(home);
        const QStringList done = writeFirstRun(*db, good());
        QVERIFY(done.size() >= 2);
        const ResultSet e = db->select(u"select * from empresa"_s);
        QCOMPARE(e.rowCount(), 1);
        // The house, city and state are stored upper-cased, and CAIXA starts at 0.
        QCOMPARE(e.text(0, u"EMPRESA"_s), u"POUSADA MARÉ"_s);
        QCOMPARE(e.text(0, u"CIDADE"_s), u"PARATY"_s);
        QCOMPARE(e.text(0, u"ESTADO"_s), u"RJ"_s);
        QCOMPARE(e.integer(0, u"CAIXA"_s), 0);
        const ResultSet u = db->select(u"select * from quillon"_s);
        QCOMPARE(u.rowCount(), 1);
        QCOMPARE(u.integer(0, u"SISTEMA"_s), 0);
        // Checked apart from the integer read, so a null SISTEMA would fail even if it read as 0.
        QVERIFY(!u.isNull(0, u"SISTEMA"_s));
        // A new house keeps the password only as a hash.
        QCOMPARE(e.text(0, u"SENHACOMPAT"_s), u"N"_s);
        QVERIFY(!u.text(0, u"SENHA"_s).contains(u"SEÇ1"_s));
        QVERIFY(u.text(0, u"SENHAHASH"_s).startsWith(u"pbkdf2-sha256$"_s));
        // What the login will receive typed (upper-cased) opens it.
        Database &logon = *db;
        LoginGate gate;
        LoginMatch m;
        // Typing "JOÃO" succeeds only if the name was stored in capitals, because an accented
        // lower-case name never matches typed capitals.
        QCOMPARE(gate.confirm(logon, u"JOÃO"_s, u"SEÇ1"_s, &m), LoginGate::Success);
        QCOMPARE(m.level, 0);
        // No demonstration data unless asked.
        QCOMPARE(count(*db, u"quartos"_s), 0);
        QCOMPARE(count(*db, u"categoria"_s), 0);
    }

    void refusedWhenAUserExists()
    {
        TempHome home;
        auto db = freshDatabase(home);
        // Inserts a user before the first run. The demo flag is also set, so the refusal is shown
        // to block demonstration data too.
        db->exec(u"insert into quillon (id, nome, senha, sistema) values (1, 'A', 'B', 0)"_s);
        FirstRunData d = good();
        d.demo = true;
        QVERIFY_THROWS_EXCEPTION(UsersExist, writeFirstRun(*db, d));
        // Nothing was written: still one user, the company row's name still null and no rooms.
        QCOMPARE(count(*db, u"quillon"_s), 1);
        QVERIFY(db->select(u"select empresa from empresa"_s).isNull(0, u"EMPRESA"_s));
        QCOMPARE(count(*db, u"quartos"_s), 0);
    }

    void demonstrationData()
    {
        TempHome home;
        auto db = freshDatabase(home);
        FirstRunData d = good();
        d.demo = true;
        writeFirstRun(*db, d);
        // Twelve rooms, the same number the headless run reports as "12 quartos".
        QCOMPARE(count(*db, u"quartos"_s), 12);
        QVERIFY(count(*db, u"categoria"_s) >= 2);
        // The filtered count equals the total, so every category has both values positive.
        QCOMPARE(count(*db, u"categoria where valor > 0 and adcional > 0"_s), count(*db, u"categoria"_s));
        QCOMPARE(db->scalar(u"select nome from formapaga where id = 1"_s).toString(), u"DINHEIRO"_s);
        QVERIFY(count(*db, u"tipos"_s) >= 2);
        QVERIFY(count(*db, u"produtos where estgeral > 0 and classe is not null"_s) >= 4);
        // Each product gets exactly one "Estoque Inicial" stock entry.
        QCOMPARE(count(*db, u"estfic where historico = 'Estoque Inicial'"_s), count(*db, u"produtos"_s));
        // Every room sits in a category that exists; every code four digits.
        QCOMPARE(count(*db, u"quartos q join categoria c on c.id = q.categoria"_s), 12);
        QCOMPARE(count(*db, u"quartos where char_length(codigo) = 4"_s), 12);
        // The generators moved past what was written: "Novo" will not collide.
        QVERIFY(db->scalar(u"select gen_id(categoria, 0) from rdb$database"_s).toInt() >= count(*db, u"categoria"_s));
        QVERIFY(db->scalar(u"select gen_id(produtos, 0) from rdb$database"_s).toInt() >= count(*db, u"produtos"_s));
    }

    void headlessSetup()
    {
        TempHome home;
        // A directory under the temporary home that the test does not create; the database is
        // later opened there.
        const QString dir = home.path() + u"/nova"_s;
        QString outText, errText;
        // "abc\n" on standard input is the password. With demo on, the report names ANA and twelve
        // rooms.
        QCOMPARE(setup(setupArgs(dir, u"ana"_s, true), u"abc\n"_s, &outText, &errText), setupexit::Ok);
        QVERIFY2(outText.contains(u"Banco de dados criado"_s), qPrintable(outText));
        QVERIFY(outText.contains(u"ANA"_s));
        QVERIFY(outText.contains(u"12 quartos"_s));
        QVERIFY(errText.isEmpty());
        {
            Database db;
            db.open(localDatabasePath(dir));
            QCOMPARE(count(db, u"quillon"_s), 1);
            QCOMPARE(count(db, u"quartos"_s), 12);
        }

        // A second run changes nothing and says why.
        outText.clear();
        errText.clear();
        // The second run uses a different user and no demo. It returns UsersExist and leaves ANA
        // as the only user.
        QCOMPARE(setup(setupArgs(dir, u"bia"_s, false), u"abc\n"_s, &outText, &errText), setupexit::UsersExist);
        QVERIFY2(errText.contains(u"já tem usuário"_s), qPrintable(errText));
        Database db;
        db.open(localDatabasePath(dir));
        QCOMPARE(count(db, u"quillon"_s), 1);
        QCOMPARE(db.scalar(u"select nome from quillon"_s).toString(), u"ANA"_s);
    }

    void headlessSetupArguments()
    {
        TempHome home;
        QString outText, errText;
        QStringList args = setupArgs(home.path(), u"ana"_s, false);
        // Removes the value first, since its index is found through the flag. Removing the flag
        // first would lose the position.
        args.removeAt(args.indexOf(u"--city"_s) + 1);
        args.removeAll(u"--city"_s);
        QCOMPARE(setup(args, u"abc\n"_s, &outText, &errText), setupexit::BadArguments);
        QVERIFY2(errText.contains(u"--city"_s), qPrintable(errText));
        // Bad arguments stop setup before any database file is written.
        QVERIFY(!QFile::exists(localDatabasePath(home.path())));

        args = setupArgs(home.path(), u"ana"_s, false);
        // "São Paulo" is not two letters, so it is refused like the state rows in validation.
        args[args.indexOf(u"--state"_s) + 1] = u"São Paulo"_s;
        QCOMPARE(setup(args, u"abc\n"_s, &outText, &errText), setupexit::BadArguments);
        QVERIFY(!QFile::exists(localDatabasePath(home.path())));
    }

    // Where the password comes from: the first line of a file or of standard
    // input, its line end dropped; never the command line.
    void passwordSources_data()
    {
        QTest::addColumn<QStringList>("extra");    // arguments added; FILE: the password file
        QTest::addColumn<QByteArray>("file");      // the password file's bytes (none: no file)
        QTest::addColumn<QString>("input");        // standard input
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("opens");        // the password that opens ANA afterwards
        QTest::addColumn<QString>("message");      // part of the error text
        // Only the first line is taken. "resto" is ignored, and the login opens with "SEGREDO".
        QTest::newRow("standard input") << QStringList() << QByteArray() << u"segredo\nresto\n"_s
                                        << setupexit::Ok << u"SEGREDO"_s << QString();
        QTest::newRow("standard input, Windows line end") << QStringList() << QByteArray() << u"seg2\r\n"_s
                                                          << setupexit::Ok << u"SEG2"_s << QString();
        // The file's first line wins. Standard input holds "outra", which must not be used.
        QTest::newRow("file, not standard input")
            << QStringList{u"--password-file"_s, u"FILE"_s} << QByteArray("doarquivo\r\noutra\n") << u"outra\n"_s
            << setupexit::Ok << u"DOARQUIVO"_s << QString();
        QTest::newRow("no standard input") << QStringList() << QByteArray() << QString()
                                           << setupexit::BadArguments << QString() << u"entrada padrão"_s;
        // The file bytes are empty, so no file is written and the path named in the arguments does
        // not exist.
        QTest::newRow("file missing") << QStringList{u"--password-file"_s, u"FILE"_s} << QByteArray() << u"abc\n"_s
                                      << setupexit::BadArguments << QString() << u"não foi possível ler a senha"_s;
        // A lone line end leaves an empty first line, which is refused.
        QTest::newRow("file empty") << QStringList{u"--password-file"_s, u"FILE"_s} << QByteArray("\n")
                                    << u"abc\n"_s << setupexit::BadArguments << QString() << u"está vazio"_s;
        QTest::newRow("password on the command line")
            << QStringList{u"--password"_s, u"abc"_s} << QByteArray() << u"abc\n"_s << setupexit::BadArguments
            << QString() << u"--password-file"_s;
        QTest::newRow("password too long") << QStringList() << QByteArray() << u"12345678901\n"_s
                                           << setupexit::BadArguments << QString() << u"10 caracteres"_s;
    }
    void passwordSources()
    {
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, file);
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, opens);
        QFETCH(QString, message);
        TempHome home;
        const QString dir = home.path() + u"/casa"_s;
        const QString passwordFile = home.path() + u"/senha.txt"_s;
        // Empty bytes mean no file is written, which is how the "file missing" row gets a path
        // that does not exist.
        if (!file.isEmpty()) {
            QFile f(passwordFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        QStringList args = setupArgs(dir, u"ana"_s, false);
        for (const QString &a : extra)
            args << (a == u"FILE"_s ? passwordFile : a);
        QString outText, errText;
        QCOMPARE(setup(args, input, &outText, &errText), code);
        if (code != setupexit::Ok) {
            QVERIFY2(errText.contains(message), qPrintable(errText));
            // On any refusal no database file may be left behind.
            QVERIFY(!QFile::exists(localDatabasePath(dir)));
            return;
        }
        Database db;
        db.open(localDatabasePath(dir));
        LoginGate gate;
        // One extra character must fail, so the stored password is exactly the first line without
        // its line end. For "seg2\r\n", this also shows the "\r" was dropped.
        QCOMPARE(gate.confirm(db, u"ana"_s, opens + u"X"_s, nullptr), LoginGate::Failed);
        QCOMPARE(gate.confirm(db, u"ana"_s, opens, nullptr), LoginGate::Success);
    }

    void programRunsSetupWithoutScreen()
    {
        // The program's location comes from VELLAMAR_BIN_DIR, and the test is skipped when no
        // program is there.
        const QString bin = qEnvironmentVariable("VELLAMAR_BIN_DIR") + u"/vellamar"_s;
        if (!QFile::exists(bin))
            QSKIP("the vellamar program is not built beside the tests");
        TempHome home;
        QStringList args = setupArgs(home.path(), u"ana"_s, true);
        // Drops the leading program name, so runProgram gets only the arguments.
        args.removeFirst();
        Run first = runProgram(args, "abc\n");
        QVERIFY2(first.code == 0, qPrintable(describe(first)));
        QVERIFY(first.out.contains(u"Usuário criado: ANA"_s));

        // The second run of the real program must refuse with UsersExist and say nothing was
        // changed.
        Run second = runProgram(args, "abc\n");
        QVERIFY2(second.code == setupexit::UsersExist, qPrintable(describe(second)));
        QVERIFY(second.err.contains(u"nada foi alterado"_s));
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_firstrun.moc"
