// The bounds of the quantities and amounts an operator types: the checks
// themselves, the numbers as they are read and shown, and every routine that
// writes one refusing a number just over its bound (nothing written) while
// taking one at the bound, embedded and through the server.
#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/registries/categories.h"
#include "core/registries/recordstore.h"
#include "core/stock/initialcount.h"
#include "core/stock/posting.h"
#include "core/stock/products.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/refusalof.h"
#include "support/staydata.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::test;

namespace {

// Positive infinity, used both as an input to the checks and as the expected reading of an
// overlong typed number.
constexpr double Inf = std::numeric_limits<double>::infinity();

// Kind selects the check. Quantity refuses zero, Count is a quantity that accepts zero, and Amount
// is checked against the money bound.
enum class Kind { Quantity, Count, Amount };

// Maps a Kind to the non-throwing form of its check and returns the refusal text, empty when the
// value is taken; the final return is reached only for a value outside the three enumerators.
QString problemOf(Kind kind, double x)
{
    switch (kind) {
    case Kind::Quantity:
        return quantityProblem(x, u"Quantidade"_s);
    case Kind::Count:
        return quantityProblem(x, u"Estoque"_s, ZeroQuantity::Allowed);
    case Kind::Amount:
        return amountProblem(x, u"Valor"_s);
    }
    return {};
}

} // namespace

// Registering Kind with the meta-type system is what lets it be a QTest column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestNumberBounds : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;

    // Runs a one-value query and converts its result with variantInt; used to count rows.
    int count(const QString &sql) { return variantInt(m_fx->db->scalar(sql)); }

private slots:
    // QtTest calls cleanup after each row, so the fixture that writersKeepTheBounds builds is
    // released and the next row starts with its own databases.
    void cleanup() { m_fx.reset(); }

    // The bounds as an operator sees them, with dots as thousands separators: 9999 for quantities
    // and 9999999.99 for amounts.
    void boundsAsShown()
    {
        QCOMPARE(maxQuantityText(), u"9.999"_s);
        QCOMPARE(maxAmountText(), u"9.999.999,99"_s);
    }

    // Each row gives a kind, a value and the full refusal text, which is empty when the value is
    // taken. The rows probe the bound itself, just over it, zero, negatives and non-numbers.
    void checks_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("says"); // empty: taken
        const QString overQ = u"\"Quantidade\" aceita no máximo 9.999. Nada foi gravado."_s;
        const QString overA = u"\"Valor\" aceita no máximo 9.999.999,99. Nada foi gravado."_s;
        QTest::newRow("quantity at the bound") << Kind::Quantity << 9999.0 << QString();
        QTest::newRow("quantity a thousandth over") << Kind::Quantity << 9999.001 << overQ;
        QTest::newRow("quantity 99999999999") << Kind::Quantity << 99999999999.0 << overQ;
        // Infinity gets the "over the bound" text, not the "must be a number" text that NaN gets
        // below.
        QTest::newRow("quantity too large for a double") << Kind::Quantity << Inf << overQ;
        QTest::newRow("quantity a fraction") << Kind::Quantity << 0.001 << QString();
        QTest::newRow("quantity zero") << Kind::Quantity << 0.0
                                       << u"\"Quantidade\" precisa ser maior que zero. Nada foi gravado."_s;
        QTest::newRow("quantity negative") << Kind::Quantity << -1.0
                                           << u"\"Quantidade\" precisa ser maior que zero. Nada foi gravado."_s;
        QTest::newRow("quantity not a number") << Kind::Quantity << std::nan("")
                                               << u"\"Quantidade\" precisa ser um número. Nada foi gravado."_s;
        QTest::newRow("count zero") << Kind::Count << 0.0 << QString();
        QTest::newRow("count at the bound") << Kind::Count << 9999.0 << QString();
        QTest::newRow("count over") << Kind::Count << 10000.0
                                    << u"\"Estoque\" aceita no máximo 9.999. Nada foi gravado."_s;
        QTest::newRow("count negative") << Kind::Count << -0.5
                                        << u"\"Estoque\" não aceita número negativo. Nada foi gravado."_s;
        QTest::newRow("amount at the bound") << Kind::Amount << 9999999.99 << QString();
        // 10000000.0 is one cent over 9999999.99.
        QTest::newRow("amount a cent over") << Kind::Amount << 10000000.0 << overA;
        QTest::newRow("amount 99999999999999999,999") << Kind::Amount << 99999999999999999.999 << overA;
        QTest::newRow("amount zero") << Kind::Amount << 0.0 << QString();
        QTest::newRow("amount a cent below zero") << Kind::Amount << -0.01
                                                  << u"\"Valor\" não aceita número negativo. Nada foi gravado."_s;
        // Minus infinity is both negative and over the bound; the expected text is the negative
        // one.
        QTest::newRow("amount minus infinity") << Kind::Amount << -Inf
                                               << u"\"Valor\" não aceita número negativo. Nada foi gravado."_s;
    }
    // Both forms of each check must agree. problemOf returns the text, and the throwing
    // checkAmount/checkQuantity go through refusalOf, which yields the refusal text or an empty
    // string when the call completes.
    void checks()
    {
        QFETCH(Kind, kind);
        QFETCH(double, value);
        QFETCH(QString, says);
        QCOMPARE(problemOf(kind, value), says);
        const QString refused = refusalOf([&] {
            if (kind == Kind::Amount)
                checkAmount(value, u"Valor"_s);
            else
                checkQuantity(value, kind == Kind::Count ? u"Estoque"_s : u"Quantidade"_s,
                              kind == Kind::Count ? ZeroQuantity::Allowed : ZeroQuantity::Refused);
        });
        QCOMPARE(refused, says);
    }

    // What is typed reads as the number it is, however large: never as 0.
    void typedNumbers_data()
    {
        // ok is what parseDecimalComma reports through its bool pointer; value is the number
        // expected back.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // The comma is the decimal separator; a double cannot hold all twenty digits, so the
        // reading is compared with 1e17 within tolerance.
        QTest::newRow("opening amount of the fault") << u"99999999999999999,999"_s << true << 1e17;
        QTest::newRow("quantity of the fault") << u"99999999999"_s << true << 99999999999.0;
        // 400 nines overflow a double: the read still succeeds and yields infinity, with the sign
        // kept on the next row.
        QTest::newRow("more digits than a double holds") << QString(400, u'9') << true << Inf;
        QTest::newRow("the same negative") << u"-"_s + QString(400, u'9') << true << -Inf;
        QTest::newRow("many zeros after the comma") << u"0,"_s + QString(400, u'0') + u"1"_s << false << 0.0;
        QTest::newRow("a sign alone") << u"-"_s << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool read = false;
        const double x = parseDecimalComma(typed, &read);
        QCOMPARE(read, ok);
        // Infinities are compared exactly, because the relative tolerance below would be infinite.
        // Finite values may differ by a relative 1e-15, so 1e17 allows 100, and 0.0 allows
        // nothing.
        if (std::isinf(value))
            QCOMPARE(x, value);
        else
            QVERIFY2(std::fabs(x - value) <= std::fabs(value) * 1e-15, qPrintable(QString::number(x)));
    }

    // Numbers on screen and in print never come in exponent notation.
    void shownWithoutExponent_data()
    {
        // quantity is what quantityText shows; plain is what plainNumber and variantText both
        // show.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("plain");
        QTest::newRow("the fault's quantity") << 99999999999.0 << u"99999999999"_s << u"99999999999"_s;
        QTest::newRow("whole") << 2.0 << u"2"_s << u"2"_s;
        QTest::newRow("fraction") << 1.5 << u"1,5"_s << u"1,5"_s;
        QTest::newRow("three decimals") << 0.125 << u"0,125"_s << u"0,125"_s;
        QTest::newRow("at the bound") << 9999.0 << u"9999"_s << u"9999"_s;
        // quantityText keeps at most three decimals, so 0.00001 shows as "0" while plainNumber
        // keeps "0,00001".
        QTest::newRow("tiny") << 0.00001 << u"0"_s << u"0,00001"_s;
        QTest::newRow("huge") << 1e20 << u"100000000000000000000"_s << u"100000000000000000000"_s;
        QTest::newRow("negative") << -2.25 << u"-2,25"_s << u"-2,25"_s;
        // A float widened to double carries the float's error. quantityText rounds it to "3,142";
        // plainNumber shows the digits the double holds.
        QTest::newRow("float noise") << double(3.14159f) << u"3,142"_s << u"3,1415901184082"_s;
    }
    void shownWithoutExponent()
    {
        QFETCH(double, value);
        QFETCH(QString, quantity);
        QFETCH(QString, plain);
        QCOMPARE(quantityText(value), quantity);
        QCOMPARE(plainNumber(value), plain);
        QCOMPARE(variantText(QVariant(value)), plain);
        // Beyond the exact texts, no form may contain an exponent letter in either case.
        for (const QString &s : {quantityText(value), plainNumber(value), variantText(QVariant(value))})
            QVERIFY2(!s.contains(u'e', Qt::CaseInsensitive), qPrintable(s));
    }

    // Every routine that writes a typed quantity or amount: the bound is
    // taken, just over it is refused and nothing is written.
    void writersKeepTheBounds_data()
    {
        // says is only the tail of the refusal, since each writer names its own field; it is
        // matched as a substring.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("says"); // empty: written
        const QStringList quantities = {u"consumo: quantidade"_s, u"estoque: entrada"_s, u"estoque: saída"_s,
                                        u"estoque: entrada digitada"_s, u"estoque inicial"_s};
        const QStringList amounts = {u"consumo: valor"_s, u"abertura do caixa"_s, u"contado no caixa"_s,
                                     u"estoque: custo"_s, u"estoque: venda"_s, u"produto: valor"_s,
                                     u"categoria: adicional"_s};
        // The mode goes into each row name so that embedded and server rows stay distinct.
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            for (const QString &w : quantities) {
                QTest::addRow("%s %s at 9.999", mode, qPrintable(w)) << server << w << 9999.0 << QString();
                QTest::addRow("%s %s at 9.999,001", mode, qPrintable(w))
                    << server << w << 9999.001 << u"aceita no máximo 9.999. Nada foi gravado."_s;
            }
            for (const QString &w : amounts) {
                QTest::addRow("%s %s at 9.999.999,99", mode, qPrintable(w)) << server << w << 9999999.99 << QString();
                QTest::addRow("%s %s at 10.000.000,00", mode, qPrintable(w))
                    << server << w << 10000000.0 << u"aceita no máximo 9.999.999,99. Nada foi gravado."_s;
            }
            // Two sign rows besides the bounds: a negative cash opening and a zero charged
            // quantity.
            QTest::addRow("%s abertura do caixa negative", mode)
                << server << u"abertura do caixa"_s << -0.01 << u"não aceita número negativo"_s;
            QTest::addRow("%s consumo: quantidade 0", mode)
                << server << u"consumo: quantidade"_s << 0.0 << u"precisa ser maior que zero"_s;
        }
    }
    // Every row gets a fresh fixture with a product and a room. It counts the rows the writers can
    // add, runs the chosen writer through refusalOf, and then checks either a write or a refusal
    // that changed nothing.
    void writersKeepTheBounds()
    {
        QFETCH(bool, server);
        QFETCH(QString, writer);
        QFETCH(double, value);
        QFETCH(QString, says);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        // Kept in m_fx rather than on the stack so that cleanup releases it after the row.
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        Database &db = *m_fx->db;
        Database &logon = m_fx->logon;
        session().operatorName = u"MARIA"_s;
        // Product 12 and room '0005' are what the writers below refer to; ESTGERAL starts at 10 so
        // the final check can show that stock was untouched.
        db.exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, MEDIO, ESTGERAL) "
                "values (12, 12, 'SUCO LARANJA', 6, 3.5, 3.5, 10)"_s);
        db.exec(u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO, NOTA) values ('0005', 'CINCO', 1, 12)"_s);
        // Only the cash-count writer needs an open cash to close; for the other writers, opened is
        // 0, which readCashState is later compared with.
        const int opened = writer == u"contado no caixa"_s ? openCash(logon, 10_reais, u"MARIA"_s) : 0;
        // gen_id with step 0 reads the CAIXA generator without advancing it, so a refused write
        // can be shown not to have drawn a number.
        const qlonglong cashDrawn = db.scalar(u"select gen_id(CAIXA, 0) from rdb$database"_s).toLongLong();

        // The rows a writer adds; the same after a refusal.
        auto written = [&] {
            // The sum covers every table the writers touch. The last term counts closed cash rows,
            // so closing a cash, which adds no row, still raises the total.
            return count(u"select count(*) from CONSUMO"_s) + count(u"select count(*) from ESTFIC"_s)
                + count(u"select count(*) from CAIXA"_s) + count(u"select count(*) from PRODUTOS"_s)
                + count(u"select count(*) from CATEGORIA"_s)
                + count(u"select count(*) from CAIXA where FECHAMENTO is not null"_s);
        };
        // Taken after setup, so the cash opened above is not counted as a write.
        const int before = written();

        const QDate today = QDate::currentDate();
        // The writer name picks the lambda; an unknown name leaves write empty, and the QVERIFY2
        // below fails naming it.
        std::function<void()> write;
        using stock::MovementKind;
        if (writer == u"consumo: quantidade"_s)
            write = [&] { chargeLine(db, u"0005"_s, u"SUCO LARANJA"_s, 12, 6_reais, value); };
        else if (writer == u"consumo: valor"_s)
            write = [&] { chargeLine(db, u"0005"_s, u"SUCO LARANJA"_s, 12, Money::fromReais(value), 1); };
        else if (writer == u"abertura do caixa"_s)
            write = [&] { openCash(logon, Money::fromReais(value), u"MARIA"_s); };
        else if (writer == u"contado no caixa"_s)
            write = [&] {
                closeCash(logon, opened, CashCount{Money::fromReais(value), u"MARIA"_s, std::nullopt});
            };
        else if (writer == u"estoque: entrada"_s)
            write = [&] { stock::postMovement(db, {12, MovementKind::Entrada, value, 3.5, 6, today, u"->"_s}); };
        else if (writer == u"estoque: saída"_s)
            write = [&] { stock::postMovement(db, {12, MovementKind::Saida, value, 0, 0, today, u"->"_s}); };
        else if (writer == u"estoque: entrada digitada"_s)
            write = [&] {
                // The typed path goes through parsePosting with the value as text; plainNumber
                // writes it without an exponent, so 9999.001 reaches the parser as "9999,001".
                stock::postMovement(db, stock::parsePosting(12, {u"1"_s, plainNumber(value), u"3,5"_s, u"6"_s, {}, {}}));
            };
        else if (writer == u"estoque: custo"_s)
            write = [&] { stock::postMovement(db, {12, MovementKind::Entrada, 1, value, 6, today, u"->"_s}); };
        else if (writer == u"estoque: venda"_s)
            write = [&] {
                stock::postMovement(db, stock::parsePosting(12, {u"1"_s, u"1"_s, u"3,5"_s, plainNumber(value), {}, {}}));
            };
        else if (writer == u"estoque inicial"_s)
            write = [&] { stock::recordInitialCount(db, 12, value); };
        else if (writer == u"produto: valor"_s)
            write = [&] {
                registries::RecordStore store(db, stock::productsTable());
                // The insert runs with the product rules attached to the store, the same way
                // products are registered.
                stock::keepProductRules(store);
                store.insert(rec({{"ID", 13}, {"NOME", u"CERVEJA"_s}, {"VALOR", value}}));
            };
        else if (writer == u"categoria: adicional"_s)
            write = [&] {
                registries::RecordStore store(db, registries::categoriesTable());
                store.insert(rec({{"NOME", u"SUITE"_s}, {"VALOR", 50}, {"ADCIONAL", value}}));
            };
        QVERIFY2(write, qPrintable(writer));

        const QString refused = refusalOf(write);
        // When the value is taken, there is no refusal text and at least one counted row more.
        if (says.isEmpty()) {
            QCOMPARE(refused, QString());
            QVERIFY(written() > before);
            return;
        }
        // On a refusal, nothing moved: the same row counts, the same generator value, the cash in
        // the state setup left it, and product 12 still at stock 10.
        QVERIFY2(refused.contains(says), qPrintable(refused));
        QCOMPARE(written(), before);
        QCOMPARE(db.scalar(u"select gen_id(CAIXA, 0) from rdb$database"_s).toLongLong(), cashDrawn);
        QCOMPARE(readCashState(logon).numero, opened); // opened or closed as it was
        QCOMPARE(db.scalar(u"select ESTGERAL from PRODUTOS where ID = 12"_s).toDouble(), 10.0);
    }
};

QTEST_GUILESS_MAIN(TestNumberBounds)
#include "test_numberbounds.moc"
