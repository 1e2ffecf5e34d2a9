// Rooms and room categories on a real database, embedded and through the
// server: adding, changing, deleting and searching through their stores,
// the rooms' code and maintenance rules, the refusals (a room in use, a
// category in use, a bad code, a description too long), and two
// workstations adding the same room at the same moment.
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/registries/categories.h"
#include "core/registries/recordstore.h"
#include "core/registries/rooms.h"
#include "core/stays/roomstate.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <barrier>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::registries;
using namespace vellamar::test;

namespace {

// A category every test starts with, outside the generator's numbers.
constexpr int kPlain = 50;

// Builds a room as the form would send it: category kPlain and maintenance unticked unless given
// otherwise.
RoomEntry room(const QString &codigo, const QString &nome, const QVariant &categoria = kPlain, bool manutencao = false)
{
    RoomEntry e;
    e.codigo = codigo;
    e.nome = nome;
    e.categoria = categoria;
    e.manutencao = manutencao;
    return e;
}

// "CODIGO NOME CATEGORIA BLOQUEADO" of every room, by code.
QStringList rooms(Database &db)
{
    QStringList out;
    // Ordered by code and then ID, so two rows with one code would both show. A null BLOQUEADO
    // shows as "null", while an empty CATEGORIA shows as empty text, as in "0013 DE A  0".
    const ResultSet rs = db.select(u"SELECT CODIGO, NOME, CATEGORIA, BLOQUEADO FROM QUARTOS ORDER BY CODIGO, ID"_s);
    for (int r = 0; r < rs.rowCount(); ++r)
        out << u"%1 %2 %3 %4"_s.arg(rs.text(r, u"CODIGO"_s), rs.text(r, u"NOME"_s), rs.text(r, u"CATEGORIA"_s),
                                    rs.isNull(r, u"BLOQUEADO"_s) ? u"null"_s : rs.text(r, u"BLOQUEADO"_s));
    return out;
}

} // namespace

class TestRooms : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // Rooms are deleted before categories, and the CATEGORIA generator is reset so that categories
    // added by a test draw 1, 2 and so on. SIMPLES is written at 50, outside those numbers, for
    // rooms that need a category.
    Database *prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        db.exec(u"DELETE FROM QUARTOS"_s);
        db.exec(u"DELETE FROM CATEGORIA"_s);
        db.exec(u"SET GENERATOR CATEGORIA TO 0"_s);
        db.exec(u"INSERT INTO CATEGORIA (ID, NOME, VALOR) VALUES (:id, 'SIMPLES', 10)"_s, {{"id", kPlain}});
        return &db;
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

    // A valid code is padded to four digits, so " 7  " becomes "0007". Blanks alone give an empty
    // code, which formatRoomCode does not refuse. Blanks inside, letters, a sign, zero or a fifth
    // digit are refused, and "!" in stored marks such a refusal.
    void roomCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "!" : refused
        QTest::newRow("12") << u"12"_s << u"0012"_s;
        QTest::newRow("7 with blanks around") << u" 7  "_s << u"0007"_s;
        QTest::newRow("four digits") << u"0012"_s << u"0012"_s;
        QTest::newRow("highest") << u"9999"_s << u"9999"_s;
        QTest::newRow("blank") << u"    "_s << QString();
        QTest::newRow("blank between digits") << u"1 2"_s << u"!"_s;
        QTest::newRow("letters") << u"12a"_s << u"!"_s;
        QTest::newRow("zero") << u"0000"_s << u"!"_s;
        QTest::newRow("sign") << u"-12"_s << u"!"_s;
        QTest::newRow("too many digits") << u"12345"_s << u"!"_s;
    }
    void roomCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        if (stored != u"!"_s) {
            QCOMPARE(formatRoomCode(typed), stored);
            return;
        }
        try {
            formatRoomCode(typed);
            QFAIL("a bad code was accepted");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(u"não é um código de apartamento"_s), qPrintable(r.message()));
        }
    }

    void roomInsertEditDeleteSearch_data() { ModeDatabases::addRows(); }
    void roomInsertEditDeleteSearch()
    {
        OPEN_DATABASE();
        RecordStore categories(db, categoriesTable());
        // The generator was reset, so casal is 1 and luxo is 2, the numbers the room rows show.
        const QVariant casal = categories.insert(rec({{"NOME", u"casal"_s}, {"VALOR", 50.0}, {"ADCIONAL", 20.0}}));
        const QVariant luxo = categories.insert(rec({{"NOME", u"luxo de frente para o mar"_s}, {"VALOR", 90.0}}));
        RoomStore store(db);

        // A new room: code in four digits, description in capitals, free.
        const RoomStore::Saved a = store.save(room(u"12"_s, u"suíte d'água"_s, casal));
        QVERIFY(a.created);
        const RoomStore::Saved b = store.save(room(u"3"_s, u"standard"_s, luxo, true));
        QVERIFY(b.created);
        // Rows are listed by code, so room 3 comes before 12; its name is raised and its ticked
        // maintenance is stored in BLOQUEADO.
        QCOMPARE(rooms(db), (QStringList{u"0003 STANDARD 2 3"_s, u"0012 SUÍTE D'ÁGUA 1 0"_s}));
        // Another workstation sees them at once.
        auto other = secondConnection(db);
        QCOMPARE(variantInt(other->scalar(u"SELECT COUNT(*) FROM QUARTOS"_s)), 2);

        // The same code again changes that room.
        const RoomStore::Saved again = store.save(room(u"0012"_s, u"suite agua"_s, luxo));
        QVERIFY(!again.created);
        QCOMPARE(again.key, a.key);
        QCOMPARE(rooms(db), (QStringList{u"0003 STANDARD 2 3"_s, u"0012 SUITE AGUA 2 0"_s}));
        // Unless the operator meant to add it: then it is refused.
        RoomEntry adding = room(u"12"_s, u"outra"_s);
        // novo marks the entry as a new room, so finding the code refuses the save instead of
        // changing that room; the rows stay as they were.
        adding.novo = true;
        try {
            store.save(adding);
            QFAIL("an added room took the place of another");
        } catch (const Refusal &r) {
            QCOMPARE(r.message(), u"Já existe um apartamento com o código 0012. Nada foi gravado."_s);
        }
        QCOMPARE(rooms(db), (QStringList{u"0003 STANDARD 2 3"_s, u"0012 SUITE AGUA 2 0"_s}));

        // The grid's rows carry the category's name, cut to 15 characters.
        const ResultSet rows = store.rows();
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(0, u"CODIGO"_s), u"0003"_s);
        // "LUXO DE FRENTE PARA O MAR" cut to 15 characters keeps its trailing blank: "LUXO DE
        // FRENTE ".
        QCOMPARE(rows.text(0, u"CATNOME"_s), u"LUXO DE FRENTE "_s);
        QCOMPARE(store.findByCode(u"0003"_s)->value(u"NOME"_s).toString(), u"STANDARD"_s);
        QVERIFY(!store.findByCode(u"3"_s)); // the stored form only

        // The name search takes a quote as itself.
        store.save(room(u"20"_s, u"casal d'agua"_s, casal));
        // "l d'a" spans the end of CASAL and the start of D'AGUA, so it matches only room 0020.
        const ResultSet found = store.search(u"l d'a"_s, 78);
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.text(0, u"CODIGO"_s), u"0020"_s);
        // Accents aside, both ways.
        QCOMPARE(store.search(u"d'água"_s, 78).rowCount(), 1);
        QCOMPARE(store.search(u"suíte"_s, 78).rowCount(), 1);
        QCOMPARE(store.search(QString(), 2).rowCount(), 2);

        // Deleting a free room.
        QVERIFY(store.remove(b.key));
        QVERIFY(!store.remove(b.key)); // already gone
        QCOMPARE(rooms(db), (QStringList{u"0012 SUITE AGUA 2 0"_s, u"0020 CASAL D'AGUA 1 0"_s}));
    }

    // Category 99 does not exist and 0 stands for none chosen; each message is looked for inside
    // the refusal's text.
    void roomRefusals_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("message");
        for (bool server : {false, true}) {
            const char *m = server ? "server" : "embedded";
            QTest::addRow("%s: blanks between digits", m)
                << server << u"1 2"_s << u"A"_s << kPlain << u"\"1 2\" não é um código de apartamento"_s;
            QTest::addRow("%s: blank code", m)
                << server << u"  "_s << u"A"_s << kPlain << u"Informe o código do apartamento"_s;
            QTest::addRow("%s: description of 41", m)
                << server << u"12"_s << QString(41, u'x') << kPlain
                << u"\"Descrição\" aceita no máximo 40 caracteres (foram digitados 41). Nada foi gravado."_s;
            QTest::addRow("%s: category gone", m)
                << server << u"12"_s << u"A"_s << 99
                << u"A categoria escolhida não existe mais (foi excluída em outro terminal)."_s;
            QTest::addRow("%s: no category", m)
                << server << u"12"_s << u"A"_s << 0
                << u"Escolha a categoria do apartamento: é ela que dá o preço das estadias. Nada foi gravado."_s;
        }
    }
    void roomRefusals()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(int, categoria);
        QFETCH(QString, message);
        OPEN_DATABASE();
        RoomStore store(db);
        try {
            store.save(room(codigo, nome, categoria));
            QFAIL("saved");
        } catch (const Refusal &r) {
            QVERIFY2(r.message().contains(message), qPrintable(r.message()));
        }
        // A refused save leaves QUARTOS empty.
        QCOMPARE(rooms(db), QStringList());
        // 40 characters are fine.
        store.save(room(u"12"_s, QString(40, u'x')));
        QCOMPARE(rooms(db).size(), 1);
    }

    // before is the BLOQUEADO stored first, and after is what the save should leave, or invalid
    // when the save must be refused. A null state is a valid QVariant of type int that isNull, not
    // an invalid one, so it can be told apart from a refusal.
    void maintenanceRules_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QVariant>("after"); // invalid: refused, as before
        const QVariant null = QVariant(QMetaType::fromType<int>());
        const struct
        {
            const char *name;
            QVariant before;
            bool ticked;
            QVariant after;
        } cases[] = {
            {"free ticked -> maintenance", int(stays::Livre), true, int(stays::Manutencao)},
            {"cleaning ticked -> maintenance", int(stays::Limpeza), true, int(stays::Manutencao)},
            {"maintenance unticked -> free", int(stays::Manutencao), false, int(stays::Livre)},
            {"maintenance ticked stays", int(stays::Manutencao), true, int(stays::Manutencao)},
            {"occupied unticked stays occupied", int(stays::Ocupado), false, int(stays::Ocupado)},
            {"cleaning unticked stays cleaning", int(stays::Limpeza), false, int(stays::Limpeza)},
            {"empty state unticked stays empty", null, false, null},
            {"occupied ticked is refused", int(stays::Ocupado), true, QVariant()},
        };
        for (bool server : {false, true}) {
            for (const auto &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name)
                    << server << c.before << c.ticked << c.after;
        }
    }
    void maintenanceRules()
    {
        QFETCH(QVariant, before);
        QFETCH(bool, ticked);
        QFETCH(QVariant, after);
        OPEN_DATABASE();
        // Room 0005 is written directly with category 0 and NOTA 9; the save by code "5" finds it
        // and updates it with the kPlain category.
        db.exec(u"INSERT INTO QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO, NOTA) VALUES ('0005', 'CINCO', 0, :b, 9)"_s,
                {{"b", before}});
        RoomStore store(db);
        bool refused = false;
        try {
            store.save(room(u"5"_s, u"cinco novo"_s, kPlain, ticked));
        } catch (const Refusal &r) {
            refused = true;
            QCOMPARE(r.message(), u"O apartamento 0005 está ocupado e não pode entrar em manutenção. Nada foi gravado."_s);
        }
        QCOMPARE(refused, !after.isValid());
        const ResultSet rs = db.select(u"SELECT NOME, BLOQUEADO, NOTA FROM QUARTOS"_s);
        QCOMPARE(rs.rowCount(), 1);
        // A refused save keeps the old name; otherwise the new name is raised.
        QCOMPARE(rs.text(0, u"NOME"_s), refused ? u"CINCO"_s : u"CINCO NOVO"_s);
        // On refusal, BLOQUEADO must still hold the state it began with.
        const QVariant expected = after.isValid() ? after : before;
        QCOMPARE(rs.isNull(0, u"BLOQUEADO"_s), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(rs.integer(0, u"BLOQUEADO"_s), expected.toInt());
        QCOMPARE(rs.integer(0, u"NOTA"_s), 9); // the stay's note is never touched
    }

    // An empty message means the room must be deleted. An occupied room is refused with or without
    // a note. A room awaiting cleaning is refused only while its note is set and not 0, and the
    // message shows the note (CONTROLE: 41). Maintenance with a note and free rooms are deleted.
    void deleteRefusals_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("state");
        QTest::addColumn<QVariant>("nota");
        QTest::addColumn<QString>("message"); // empty: deleted
        const struct
        {
            const char *name;
            int state;
            QVariant nota;
            const char *message;
        } cases[] = {
            {"occupied", stays::Ocupado, 41, "O apartamento 0007 está ocupado e não pode ser excluído"},
            {"occupied without note", stays::Ocupado, QVariant(), "O apartamento 0007 está ocupado"},
            {"cleaning with a note", stays::Limpeza, 41, "O apartamento 0007 aguarda limpeza e ainda guarda a conta (CONTROLE: 41)"},
            {"cleaning, note 0", stays::Limpeza, 0, ""},
            {"cleaning, no note", stays::Limpeza, QVariant(), ""},
            {"maintenance", stays::Manutencao, 41, ""},
            {"free", stays::Livre, 0, ""},
        };
        for (bool server : {false, true}) {
            for (const auto &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name)
                    << server << c.state << c.nota << QString::fromUtf8(c.message);
        }
    }
    void deleteRefusals()
    {
        QFETCH(int, state);
        QFETCH(QVariant, nota);
        QFETCH(QString, message);
        OPEN_DATABASE();
        // An absent note is written as a null int.
        db.exec(u"INSERT INTO QUARTOS (CODIGO, NOME, BLOQUEADO, NOTA) VALUES ('0007', 'SETE', :b, :n)"_s,
                {{"b", state}, {"n", nota.isValid() ? nota : QVariant(QMetaType::fromType<int>())}});
        RoomStore store(db);
        // The insert gave no ID, so the key is read back.
        const QVariant key = db.scalar(u"SELECT ID FROM QUARTOS"_s);
        try {
            // If remove succeeds, the row must have expected deletion; if it refuses, the refusal
            // must have been expected and must begin with the message.
            QVERIFY(store.remove(key));
            QVERIFY2(message.isEmpty(), "deleted a room in use");
        } catch (const Refusal &r) {
            QVERIFY2(!message.isEmpty(), qPrintable(r.message()));
            QVERIFY2(r.message().startsWith(message), qPrintable(r.message()));
        }
        QCOMPARE(variantInt(db.scalar(u"SELECT COUNT(*) FROM QUARTOS"_s)), message.isEmpty() ? 0 : 1);
    }

    void categoryInsertEditDeleteSearch_data() { ModeDatabases::addRows(); }
    void categoryInsertEditDeleteSearch()
    {
        OPEN_DATABASE();
        RecordStore store(db, categoriesTable());
        // The generator was reset, so these inserts draw 1 and 2.
        const QVariant casal = store.insert(rec({{"NOME", u"casal"_s}, {"VALOR", 50.0}, {"ADCIONAL", 20.004}}));
        const QVariant dagua = store.insert(rec({{"NOME", u"vista d'agua"_s}, {"VALOR", 12.5}}));
        QCOMPARE(casal.toInt(), 1);
        QCOMPARE(dagua.toInt(), 2);
        const Record r = *store.read(casal);
        QCOMPARE(r.value(u"NOME"_s).toString(), u"CASAL"_s);
        QCOMPARE(r.value(u"ADCIONAL"_s).toDouble(), 20.0); // cents
        // Only VALOR is named, so NOME keeps CASAL.
        store.update(casal, rec({{"VALOR", 55.5}}));
        QCOMPARE(store.read(casal)->value(u"VALOR"_s).toDouble(), 55.5);
        QCOMPARE(store.read(casal)->value(u"NOME"_s).toString(), u"CASAL"_s);

        // "a d'a" matches VISTA D'AGUA, code 2, and not CASAL.
        const ResultSet found = store.search(u"a d'a"_s, 78);
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.value(0, u"ID"_s).toInt(), 2);

        // A category that rooms use is not deleted, and says how many.
        RoomStore rooms(db);
        rooms.save(room(u"1"_s, u"um"_s, casal));
        rooms.save(room(u"2"_s, u"dois"_s, casal));
        try {
            store.remove(casal);
            QFAIL("deleted a category in use");
        } catch (const Refusal &e) {
            // The message counts the rooms pointing at the category, here the two saved above.
            QCOMPARE(e.message(), u"Este registro é usado por 2 apartamento(s) e não pode ser excluído."_s);
        }
        QVERIFY(store.read(casal));
        // vista d'agua has no rooms, so it deletes.
        QVERIFY(store.remove(dagua));
        // A name over 40 characters is told, not cut.
        try {
            store.insert(rec({{"NOME", QString(41, u'a')}}));
            QFAIL("saved");
        } catch (const Refusal &e) {
            QVERIFY2(e.message().contains(u"no máximo 40"_s), qPrintable(e.message()));
        }
    }

    // TIPOTAXA 0 to 4 map to minimum periods of 1, 2, 3, 4 and 6 hours, printed with two digits,
    // so TIPOTAXA 4 gives "(06h)". kDailyTipoTaxa gives the daily captions.
    void priceCaptionsFollowTheMode_data()
    {
        QTest::addColumn<int>("tipoTaxa");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extra");
        const int hours[] = {1, 2, 3, 4, 6};
        for (int t = 0; t <= 4; ++t)
            QTest::addRow("TIPOTAXA %d", t)
                << t << u"Valor período mínimo (%1h)"_s.arg(hours[t], 2, 10, QLatin1Char('0')) << u"Demais horas"_s;
        QTest::newRow("daily") << kDailyTipoTaxa << u"Valor 1 diaria"_s << u"Demais diarias"_s;
    }
    void priceCaptionsFollowTheMode()
    {
        QFETCH(int, tipoTaxa);
        QFETCH(QString, base);
        QFETCH(QString, extra);
        QCOMPARE(priceCaptions(tipoTaxa).base, base);
        QCOMPARE(priceCaptions(tipoTaxa).extra, extra);
    }

    // Workstation A is adding room 0013 (its transaction holds the insert
    // lock and its row); B saves the same code meanwhile. B waits for A,
    // then finds A's room and is refused: one room.
    void sameCodeWhileAnotherAdds_data() { ModeDatabases::addRows(); }
    void sameCodeWhileAnotherAdds()
    {
        OPEN_DATABASE();
        const QString location = db.location();
        // The transaction is held in an optional so it can be committed and destroyed at a chosen
        // point, before B is joined.
        std::optional<Transaction> a;
        a.emplace(db);
        // Locks the GERAID row inside A's transaction, ahead of the uncommitted insert of 0013.
        db.select(u"SELECT ID FROM GERAID WITH LOCK"_s);
        db.exec(u"INSERT INTO QUARTOS (CODIGO, NOME, BLOQUEADO) VALUES ('0013', 'DE A', 0)"_s);

        std::atomic<bool> done{false};
        QString outcome;
        // B opens its own connection to the same database, as another workstation would, and
        // records how its save ended; outcome is read only after join.
        std::thread b([&] {
            Database other(u"workstation_b"_s);
            other.open(location);
            RoomStore store(other);
            try {
                store.save(room(u"13"_s, u"de b"_s));
                outcome = u"saved"_s;
            } catch (const Refusal &r) {
                outcome = r.message();
            } catch (const DbError &e) {
                outcome = u"DbError "_s + e.engineText();
            }
            done = true;
        });
        // Waits until the database shows a connection waiting on a lock; done still being false at
        // that point means B had not finished before A committed.
        QVERIFY(waitForLockWaiter(db));
        const bool waited = !done;
        a->commit();
        a.reset();
        b.join();
        QVERIFY2(waited, "B did not wait for A's insert lock");
        QCOMPARE(outcome, u"Já existe um apartamento com o código 0013. Nada foi gravado."_s);
        // There is one room 0013, A's, and its category reads empty, hence the two blanks.
        QCOMPARE(rooms(db), QStringList{u"0013 DE A  0"_s});
    }

    // Two workstations saving the same new codes at the same moment, many
    // times over: every code ends as one room, one save refused.
    void sameCodeAtOnce_data() { ModeDatabases::addRows(); }
    void sameCodeAtOnce()
    {
        OPEN_DATABASE();
        const QString location = db.location();
        // Each round, both workstations save the new code 100 + i (101 to 112), released together
        // by the barrier.
        constexpr int kRounds = 12;
        std::barrier start(2);
        std::atomic<int> created{0};
        std::atomic<int> refused{0};
        // There is one failure list per workstation, each written only by its own thread and read
        // after both joins.
        QStringList failures[2];
        auto workstation = [&](int n) {
            Database own(u"workstation_%1"_s.arg(n));
            own.open(location);
            RoomStore store(own);
            for (int i = 1; i <= kRounds; ++i) {
                start.arrive_and_wait();
                try {
                    if (store.save(room(QString::number(100 + i), u"WS%1"_s.arg(n))).created)
                        ++created;
                } catch (const Refusal &r) {
                    // Only the duplicate-code refusal is expected; any other refusal or engine
                    // error counts as a failure.
                    if (r.message().startsWith(u"Já existe um apartamento com o código"_s))
                        ++refused;
                    else
                        failures[n] << r.message();
                } catch (const DbError &e) {
                    failures[n] << e.engineText();
                }
            }
        };
        std::thread one(workstation, 0);
        std::thread two(workstation, 1);
        one.join();
        two.join();
        QCOMPARE(failures[0] + failures[1], QStringList());
        // Twelve rows with twelve distinct codes mean no code was stored twice and every round
        // created exactly one room.
        QCOMPARE(variantInt(db.scalar(u"SELECT COUNT(*) FROM QUARTOS"_s)), kRounds);
        QCOMPARE(variantInt(db.scalar(u"SELECT COUNT(DISTINCT CODIGO) FROM QUARTOS"_s)), kRounds);
        QCOMPARE(created.load(), kRounds);
        // A save that came second either was refused or changed the room
        // the first had just committed (it looked after that commit).
        QVERIFY(refused.load() <= kRounds);
    }
};

QTEST_MAIN(TestRooms)
#include "test_rooms.moc"
