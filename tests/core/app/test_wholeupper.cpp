// Upper-casing whole, accented letters included: the helper itself (and
// the a-z folding the login keeps), what the registries store from an
// upper-case field, and every name search finding "ÁGUA" for "água", also a
// name an earlier version stored as "áGUA", embedded and through the server.
#include "core/agreements/agreementstays.h"
#include "core/app/text.h"
#include "core/registries/guests.h"
#include "core/registries/recordstore.h"
#include "core/stays/consumption.h"
#include "core/stock/productsearch.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"

#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

class TestWholeUpper : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;

private slots:
    void cleanup() { m_fx.reset(); }

    void upperWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("az"); // the login's folding, unchanged
        QTest::newRow("água") << u"água"_s << u"ÁGUA"_s << u"áGUA"_s;
        QTest::newRow("the coupon's words") << u"Estadia mínima (até 01h)"_s << u"ESTADIA MÍNIMA (ATÉ 01H)"_s
                                            << u"ESTADIA MíNIMA (ATé 01H)"_s;
        QTest::newRow("cedilla and tilde") << u"atenção"_s << u"ATENÇÃO"_s << u"ATENçãO"_s;
        QTest::newRow("circumflex, grave, umlaut") << u"tônica à über"_s << u"TÔNICA À ÜBER"_s << u"TôNICA à üBER"_s;
        QTest::newRow("already capitals") << u"ÁGUA 350ML"_s << u"ÁGUA 350ML"_s << u"ÁGUA 350ML"_s;
        // One capital per letter, as the database's UPPER() gives: the
        // length never changes.
        QTest::newRow("sharp s stays") << u"straße"_s << u"STRAßE"_s << u"STRAßE"_s;
        QTest::newRow("y diaeresis") << u"ÿ"_s << u"Ÿ"_s << u"ÿ"_s;
        QTest::newRow("beyond the first 64K") << u"\U0001F37A a"_s << u"\U0001F37A A"_s << u"\U0001F37A A"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void upperWholeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, whole);
        QFETCH(QString, az);
        QCOMPARE(upperWhole(text), whole);
        QCOMPARE(upperWhole(text).size(), text.size());
        QCOMPARE(upperAZ(text), az);
        QCOMPARE(registries::applyLetterCase(text, registries::LetterCase::Upper), whole);
        QCOMPARE(likeContaining(text), u"%"_s + whole + u"%"_s);
    }

    // The database folds the same way: its UPPER() of every row above is
    // what upperWhole gives, so the search and the memory catalogue agree.
    void databaseFoldsTheSame_data() { ModeDatabases::addRows(); }
    void databaseFoldsTheSame()
    {
        VELLAMAR_FETCH_MODE();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        const QStringList texts = {u"água"_s, u"Estadia mínima (até 01h)"_s, u"atenção"_s, u"tônica à über"_s,
                                   u"straße"_s, u"ÿ µ"_s, u"\U0001F37A a"_s};
        for (const QString &t : texts) {
            const QString db = m_fx->db->scalar(u"select upper(cast(:t as varchar(40))) from rdb$database"_s,
                                                {{"t", t}})
                                   .toString();
            QCOMPARE(db, upperWhole(t));
        }
    }

    // Every name search: "água", "ÁGUA" and "agua" find the names stored in
    // capitals with or without the accent, the one an earlier version
    // stored as "áGUA" included; "tônica" finds its one name.
    void searchesFindWholeUpper_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QStringList agua{u"AGUA DE COCO"_s, u"ÁGUA MINERAL"_s, u"áGUA TÔNICA"_s};
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            for (const QString &search : {u"produtos (memória)"_s, u"produtos (banco)"_s, u"consumo"_s,
                                          u"cadastro de hóspedes"_s, u"hóspede do check-in"_s}) {
                QTest::addRow("%s %s água", mode, qPrintable(search)) << server << search << u"água"_s << agua;
                QTest::addRow("%s %s ÁGUA", mode, qPrintable(search)) << server << search << u"ÁGUA"_s << agua;
                QTest::addRow("%s %s tônica", mode, qPrintable(search))
                    << server << search << u"tônica"_s << QStringList{u"áGUA TÔNICA"_s};
                QTest::addRow("%s %s agua", mode, qPrintable(search))
                    << server << search << u"agua"_s << agua;
            }
        }
    }
    void searchesFindWholeUpper()
    {
        QFETCH(bool, server);
        QFETCH(QString, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        Database &db = *m_fx->db;
        const QStringList names{u"ÁGUA MINERAL"_s, u"áGUA TÔNICA"_s, u"AGUA DE COCO"_s, u"CERVEJA"_s};
        for (int i = 0; i < names.size(); ++i) {
            db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (:id, :id, :nome, 2)"_s,
                    {{"id", i + 1}, {"nome", names.at(i)}});
            db.exec(u"insert into CLIENTES (ID, NOME) values (:id, :nome)"_s, {{"id", i + 1}, {"nome", names.at(i)}});
        }
        ResultSet rs;
        if (search == u"produtos (memória)"_s)
            rs = stock::searchProductsByName(db, typed, 78);
        else if (search == u"produtos (banco)"_s)
            rs = stock::searchProductsByNameSql(db, typed, 78);
        else if (search == u"consumo"_s)
            rs = stays::searchProducts(*m_fx->db, typed);
        else if (search == u"cadastro de hóspedes"_s)
            rs = registries::RecordStore(db, registries::guestsTable()).search(typed, 78);
        else
            rs = agreements::guestsMatching(db, typed, 78);
        QStringList names_found;
        for (int r = 0; r < rs.rowCount(); ++r)
            names_found << rs.text(r, u"NOME"_s);
        QCOMPARE(names_found, found);
    }

    // A name typed through an upper-case field is stored whole in capitals.
    void storedInCapitals_data() { ModeDatabases::addRows(); }
    void storedInCapitals()
    {
        VELLAMAR_FETCH_MODE();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        registries::RecordStore store(*m_fx->db, registries::guestsTable());
        const QVariant key = store.insert(rec({{"NOME", u"joão da conceição"_s}, {"CIDADE", u"maceió"_s},
                                               {"EMAIL", u"Joao@Exemplo.com"_s}}));
        const auto row = store.read(key);
        QVERIFY(row);
        QCOMPARE(row->value(u"NOME"_s).toString(), u"JOÃO DA CONCEIÇÃO"_s);
        QCOMPARE(row->value(u"CIDADE"_s).toString(), u"MACEIÓ"_s);
        QCOMPARE(row->value(u"EMAIL"_s).toString(), u"joao@exemplo.com"_s);
        QCOMPARE(store.search(u"conceição"_s, 10).rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWholeUpper)
#include "test_wholeupper.moc"
