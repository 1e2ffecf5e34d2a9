// The guests' registry on a real database, embedded and through the server:
// the store over its description (insert, edit, delete, search with a
// quote), the CPF kept with its leading zeros and found when stored the old
// way without them, and the check digits of a CPF.
#include "core/app/refusal.h"
#include "core/registries/guests.h"
#include "core/registries/recordstore.h"
#include "support/modedatabases.h"
#include "support/testdb.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::registries;
using namespace vellamar::test;

// Registers CpfDigits with Qt's meta-type system, which QTest::addColumn<CpfDigits> and QFETCH in
// checkDigits need so they can carry it as row data.
Q_DECLARE_METATYPE(vellamar::registries::CpfDigits)

class TestGuests : public QObject
{
    Q_OBJECT

    ModeDatabases m_dbs;

    // Gives the database of the row's mode with no guests and the CLIENTES generator at zero, so
    // in each row the first insert draws code 1 and the second draws code 2, as storeRoad checks.
    Database *prepare(bool server)
    {
        Database &db = *m_dbs.get(server);
        db.exec(u"DELETE FROM CLIENTES"_s);
        db.exec(u"SET GENERATOR CLIENTES TO 0"_s);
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

// VELLAMAR_FETCH_MODE must put a variable named server in scope, because the line after it passes
// that name to prepare; each test slot then works on db.
#define OPEN_DATABASE()                                                                                        \
    VELLAMAR_FETCH_MODE();                                                                                     \
    Database &db = *prepare(server)

    // ModeDatabases::addRows supplies one row per mode, and VELLAMAR_FETCH_MODE reads that mode
    // back.
    void storeRoad_data() { ModeDatabases::addRows(); }
    void storeRoad()
    {
        OPEN_DATABASE();
        RecordStore store(db, guestsTable());
        // Case and CPF as the window writes them; the code from the generator.
        const QVariant ana = store.insert(rec({{"NOME", u"ana d'avila"_s}, {"EMAIL", u"Ana@Mail.COM"_s},
                                               {"FAX", u"(11) 3333-aaaa"_s}, {"CNPJ", u"01234567890"_s},
                                               {"NUMERO", 42}, {"ESTADO", u"sp"_s}}));
        // Stored with its dots and dash; the update below leaves it exactly so.
        const QVariant bia = store.insert(rec({{"NOME", u"bia"_s}, {"CNPJ", u"529.982.247-25"_s}}));
        QCOMPARE(ana.toInt(), 1);
        QCOMPARE(bia.toInt(), 2);
        // Read straight from the table, not through the store, to see what was actually written.
        const ResultSet row = db.select(u"SELECT NOME, EMAIL, FAX, CNPJ, NUMERO, ESTADO FROM CLIENTES WHERE ID = 1"_s);
        QCOMPARE(row.text(0, u"NOME"_s), u"ANA D'AVILA"_s);
        QCOMPARE(row.text(0, u"EMAIL"_s), u"ana@mail.com"_s);
        QCOMPARE(row.text(0, u"FAX"_s), u"(11) 3333-aaaa"_s); // "Telefone" as typed
        QCOMPARE(row.text(0, u"CNPJ"_s), u"01234567890"_s);   // the leading zero stays
        QCOMPARE(row.integer(0, u"NUMERO"_s), 42);
        QCOMPARE(row.text(0, u"ESTADO"_s), u"SP"_s);

        // Too long a field is refused, naming it.
        try {
            store.insert(rec({{"NOME", u"x"_s}, {"ESTADO", u"SPX"_s}}));
            QFAIL("a state of three letters was written");
        } catch (const Refusal &r) {
            // The refusal names the field by its caption in quotes.
            QVERIFY2(r.message().contains(u"\"Estado\""_s), qPrintable(r.message()));
        }

        // Search by name: a quote is a character like any other.
        const ResultSet found = store.search(u"d'a"_s, 78);
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.text(0, u"NOME"_s), u"ANA D'AVILA"_s);
        // Empty text lists every guest up to the limit, so both rows come back.
        QCOMPARE(store.search(QString(), 78).rowCount(), 2);

        // Only NOME and CIDADE are named, so CNPJ keeps its dotted form, as the last check shows.
        store.update(bia, rec({{"NOME", u"beatriz"_s}, {"CIDADE", u"santos"_s}}));
        QCOMPARE(store.read(bia)->value(u"NOME"_s).toString(), u"BEATRIZ"_s);
        QCOMPARE(store.read(bia)->value(u"CIDADE"_s).toString(), u"SANTOS"_s);
        QCOMPARE(store.read(bia)->value(u"CNPJ"_s).toString(), u"529.982.247-25"_s);

        QVERIFY(store.remove(ana));
        QVERIFY(!store.read(ana));
        // With the row gone, the lookup by its CPF gives an invalid QVariant, not a stale key.
        QCOMPARE(guestWithCpf(db, u"01234567890"_s), QVariant());
    }

    void cpfLookUp_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("guest"); // 0: none
        struct Case
        {
            const char *name;
            const char *typed;
            int guest;
        };
        // Stored: 1 "1234567890" (the old way, zero lost), 2 "98765432100",
        // 3 "529.982.247-25", 4 "00042" and 5 "42" (both ways of one number).
        const Case cases[] = {
            {"old way found with its zero", "01234567890", 1},
            {"old way found as stored", "1234567890", 1},
            {"plain digits", "98765432100", 2},
            {"blanks around", "  98765432100 ", 2},
            {"dots and dash as stored", "529.982.247-25", 3},
            {"digits find the form with dots", "52998224725", 3},
            {"dots typed, digits stored", "987.654.321-00", 2},
            {"the form typed comes first", "00042", 4},
            {"without zeros", "42", 5},
            {"unknown", "11144477735", 0},
            {"a quote", "12'3", 0},
        };
        // Every case runs twice, once per mode, with row names such as "server: plain digits".
        for (bool server : {false, true}) {
            for (const Case &c : cases)
                QTest::addRow("%s: %s", server ? "server" : "embedded", c.name)
                    << server << QString::fromLatin1(c.typed) << c.guest;
        }
    }
    // Five guests are written directly with codes 1 to 5, bypassing the store so each CNPJ stays
    // exactly in its older form; the guest numbers in the case table depend on these codes.
    void cpfLookUp()
    {
        QFETCH(QString, typed);
        QFETCH(int, guest);
        OPEN_DATABASE();
        int id = 0;
        for (const char *cpf : {"1234567890", "98765432100", "529.982.247-25", "00042", "42"})
            db.exec(u"INSERT INTO CLIENTES (ID, NOME, CNPJ) VALUES (:id, :nome, :cpf)"_s,
                    {{"id", ++id}, {"nome", u"G%1"_s.arg(id)}, {"cpf", QString::fromLatin1(cpf)}});
        const QVariant found = guestWithCpf(db, typed);
        // An invalid result is compared as 0, the case table's mark for no guest.
        QCOMPARE(found.isValid() ? found.toInt() : 0, guest);
    }

    // Each list starts with the typed text in its stored shape, which is what cpfAsTyped gives,
    // and then lists the other shapes a lookup may try. For "01234567890" these are the dotted
    // form and the form without its leading zero; fourteen digits give only the typed form.
    void storedForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("leading zero") << u"01234567890"_s
                                      << QStringList{u"01234567890"_s, u"012.345.678-90"_s, u"1234567890"_s};
        QTest::newRow("zeros") << u"00042"_s << QStringList{u"00042"_s, u"42"_s};
        QTest::newRow("no zero") << u"52998224725"_s << QStringList{u"52998224725"_s, u"529.982.247-25"_s};
        QTest::newRow("above 32 bits") << u"05299822472500"_s << QStringList{u"05299822472500"_s};
        QTest::newRow("dots kept as digits") << u"012.345.678-90"_s
                                             << QStringList{u"01234567890"_s, u"012.345.678-90"_s, u"1234567890"_s};
        // Blanks and a slash are dropped, leaving the eleven digits 52998224725 and their dotted
        // form.
        QTest::newRow("blanks and slash") << u" 529 982 247/25 "_s << QStringList{u"52998224725"_s, u"529.982.247-25"_s};
        QTest::newRow("letters raised") << u" ab12 "_s << QStringList{u"AB12"_s};
    }
    void storedForms()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, forms);
        QCOMPARE(cpfStoredForms(typed), forms);
        QCOMPARE(cpfAsTyped(typed), forms.first());
        // Only the "letters raised" row contains "ab", so it alone expects letters.
        QCOMPARE(cpfHasLetters(typed), typed.contains(u"ab"_s));
    }

    // Eleven digits are checked as a CPF. For 52998224725, the first nine digits weighted 10 down
    // to 2 sum to 295; 295 mod 11 is 9 and 11 − 9 = 2. The sum over ten digits is 347; mod 11 that
    // is 6, giving 5. Eleven ones pass both sums, each check digit coming to 1, yet are Invalid,
    // so a repeated digit is refused on its own. Other lengths, letters, a half-dotted form and
    // empty text are NotChecked.
    void checkDigits_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<CpfDigits>("expected");
        QTest::newRow("valid") << u"52998224725"_s << CpfDigits::Valid;
        QTest::newRow("valid, leading zero") << u"01234567890"_s << CpfDigits::Valid;
        QTest::newRow("another valid") << u"11144477735"_s << CpfDigits::Valid;
        QTest::newRow("valid with dots") << u"529.982.247-25"_s << CpfDigits::Valid;
        QTest::newRow("valid with dots, zero") << u"012.345.678-90"_s << CpfDigits::Valid;
        QTest::newRow("valid, blanks") << u" 52998224725 "_s << CpfDigits::Valid;
        QTest::newRow("first digit wrong") << u"52998224735"_s << CpfDigits::Invalid;
        QTest::newRow("second digit wrong") << u"52998224726"_s << CpfDigits::Invalid;
        QTest::newRow("wrong with dots") << u"529.982.247-24"_s << CpfDigits::Invalid;
        QTest::newRow("zero lost") << u"1234567890"_s << CpfDigits::NotChecked;
        QTest::newRow("all ones") << u"11111111111"_s << CpfDigits::Invalid;
        QTest::newRow("all zeros") << u"00000000000"_s << CpfDigits::Invalid;
        QTest::newRow("twelve digits") << u"529982247250"_s << CpfDigits::NotChecked;
        QTest::newRow("passport") << u"FX123456"_s << CpfDigits::NotChecked;
        QTest::newRow("half dotted") << u"529.98224725"_s << CpfDigits::NotChecked;
        QTest::newRow("empty") << QString() << CpfDigits::NotChecked;
    }
    void checkDigits()
    {
        QFETCH(QString, cpf);
        QFETCH(CpfDigits, expected);
        QCOMPARE(checkCpf(cpf), expected);
    }
};

QTEST_MAIN(TestGuests)
#include "test_guests.moc"
