// Eight workstations (the helper program, eight processes) against the test
// server, released at one instant by a start file: a check-in of one room,
// the opening of the cash, the closing of one account, the reservation of
// one room for one day. Each round has exactly one winner; the other seven
// get the refusal the window shows, and no row or number is doubled.
#include "core/cash/cash.h"
#include "reliability.h"

#include "core/app/home.h"
#include "core/app/database.h"
#include "core/main/reservations.h"
#include "support/testdb.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::reliability;
using namespace vellamar::test;

namespace {

// Number of helper processes started per round; the final check expects `rounds * (Workstations -
// 1)` refusals, so changing it changes that total.
constexpr int Workstations = 8;

// Runs a one-value query and converts the single result to int through `variantInt`; every count
// and generator read below goes through here.
int number(Database &db, const QString &sql, const Params &p = {})
{
    return variantInt(db.scalar(sql, p));
}

} // namespace

// Prepares two database files once, and each round of `oneWinner` copies one of them so no round
// sees another round's writes.
class TestSimultaneous : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_startHome;
    QString m_cashOpen;   // the house with the cash open
    QString m_cashClosed; // the same with the cash closed

private slots:
    // The closed-cash copy must be taken before `openCash` runs, because `openCash` writes into
    // the same start file; each inner block ends the database's scope before the file is copied.
    void initTestCase()
    {
        m_startHome = std::make_unique<TempHome>();
        {
            auto db = freshDatabase(*m_startHome);
            fillHouse(*db, {.cashOpen = false});
        }
        // Copied while the start file still has the cash closed, so the cash-opening rows have a
        // house where opening is still possible.
        m_cashClosed = copyDatabase(m_startHome->databaseFile(), m_startHome->path(), u"closed.fdb"_s);
        {
            Database db;
            db.open(m_startHome->databaseFile());
            Database &logon = db;
            // Opens the cash with an amount of 100 in the start file; only the copy taken after
            // this point has the cash open.
            openCash(logon, 100_reais, u"MARIA"_s);
        }
        m_cashOpen = copyDatabase(m_startHome->databaseFile(), m_startHome->path(), u"open.fdb"_s);
    }

    // Each row pairs the helper's action word with a piece of text that every losing workstation's
    // refusal must contain; a refusal without it counts as another error.
    void oneWinner_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal"); // what every other workstation is told
        QTest::newRow("check-in") << u"checkin"_s << u"O apartamento 0003 já está OCUPADO"_s;
        QTest::newRow("cash opening") << u"opencash"_s << u"O caixa não foi aberto."_s;
        QTest::newRow("account closing") << u"close"_s << u"O apartamento 0005 não está mais ocupado"_s;
        // The reservation refusal is taken from `reservations::dayTakenText()`, so the expected
        // text follows whatever that function returns.
        QTest::newRow("reservation") << u"reserve"_s << reservations::dayTakenText();
    }
    void oneWinner()
    {
        VELLAMAR_REQUIRE_SERVER();
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        // Rounds come from `VELLAMAR_RELIABILITY_ROUNDS`, defaulting to 3.
        const int rounds = triesFromEnvironment("VELLAMAR_RELIABILITY_ROUNDS", 3);
        TempHome work;
        const QDate day(2027, 1, 15);
        QStringList winnersPerRound, faults;
        QSet<QString> texts; // the refusals as the operators read them
        int refusals = 0, otherErrors = 0, duplicates = 0, crashes = 0;
        qint64 spread = 0; // the widest gap between the first and last release of a round
        for (int round = 0; round < rounds; ++round) {
            // Cash opening starts from the closed-cash copy; the other three actions need an open
            // cash. Each round gets its own file name, so rounds are independent.
            const QString file = copyDatabase(action == u"opencash"_s ? m_cashClosed : m_cashOpen, work.path(),
                                              u"round%1.fdb"_s.arg(round));
            const QString location = databaseLocation(testServer(), file);
            Database check;
            check.open(location);
            const int room3 = number(check, u"select ID from QUARTOS where CODIGO = '0003'"_s);
            // `GEN_ID(name, 0)` reads a Firebird generator without advancing it, so the
            // differences taken after the round give how many numbers were drawn.
            const int notesBefore = number(check, u"select GEN_ID(RESERVA, 0) from RDB$DATABASE"_s);
            const int cashBefore = number(check, u"select GEN_ID(CAIXA, 0) from RDB$DATABASE"_s);
            check.close();

            // Every workstation gets the same arguments, so all eight compete for the same room,
            // account or day.
            QStringList args = {location, action};
            if (action == u"checkin"_s)
                args << u"0003"_s << day.toString(Qt::ISODate) << u"10:00:00"_s;
            else if (action == u"opencash"_s)
                args << u"50"_s;
            else if (action == u"close"_s)
                args << QString::fromLatin1(ClosedRoom) << QString::number(ClosedNote) << QString::number(ClosedAmount);
            else
                args << QString::number(room3) << day.toString(Qt::ISODate);
            // A distinct start file per round keeps a file left over from an earlier round from
            // releasing the new helpers at once.
            const QString startFile = work.path() + u"/start%1"_s.arg(round);
            args << u"--start-file"_s << startFile;

            // All eight helpers are started and confirmed ready before the start file exists, so
            // none of them acts before the common release.
            std::vector<std::unique_ptr<Helper>> helpers;
            for (int w = 0; w < Workstations; ++w)
                helpers.push_back(std::make_unique<Helper>(args));
            for (auto &h : helpers)
                QVERIFY2(h->waitReady(), "a workstation never got ready");
            // Creating the empty start file is the release signal the helpers wait for.
            QFile start(startFile);
            QVERIFY(start.open(QIODevice::WriteOnly));
            start.close();

            QStringList won;
            qint64 first = 0, last = 0;
            for (auto &h : helpers) {
                const HelperResult r = h->finish();
                // A `releasedUs` of 0 means no release time was reported; `first` also uses 0 as
                // "not yet set", so only reported times widen the gap.
                if (r.releasedUs) {
                    first = first ? std::min(first, r.releasedUs) : r.releasedUs;
                    last = std::max(last, r.releasedUs);
                }
                // A crash is counted but the result is still sorted by its kind below, so a
                // crashed helper also shows up as a winner, refusal or other error.
                if (r.crashed || !r.finished)
                    ++crashes;
                // The winner's `detail` is kept; for check-in and cash opening it is compared
                // below with the note or movement number stored in the database.
                if (r.kind == u"done"_s) {
                    won << r.detail;
                } else if (r.kind == u"refused"_s && r.detail.contains(refusal)) {
                    ++refusals;
                    texts.insert(r.detail);
                } else {
                    ++otherErrors;
                    faults << u"round %1: %2"_s.arg(round).arg(r.output.trimmed());
                }
            }
            winnersPerRound << QString::number(won.size());
            // Only the widest round is kept; for example, releases at 1000 µs and 3500 µs give a
            // gap of 2500 µs, shown later as 2.5 ms.
            spread = std::max(spread, last - first);

            check.open(location);
            QString duplicate;
            // A single check-in must leave one history row, draw exactly one note number, and
            // store in the room the same note the one winner reported.
            if (action == u"checkin"_s) {
                const int logged = number(check, u"select count(*) from HISTORICO where ACAO = 'CHECK-IN APTO 0003'"_s);
                const int drawn = number(check, u"select GEN_ID(RESERVA, 0) from RDB$DATABASE"_s) - notesBefore;
                const int nota = number(check, u"select NOTA from QUARTOS where CODIGO = '0003'"_s);
                if (logged != 1 || drawn != 1 || won.size() != 1 || won.value(0).toInt() != nota)
                    duplicate = u"check-ins logged %1, note numbers drawn %2, room's note %3, winners %4"_s.arg(logged)
                                    .arg(drawn).arg(nota).arg(won.join(u','));
            } else if (action == u"opencash"_s) {
                // A single opening must leave exactly one `CAIXA` row, advance the `CAIXA`
                // generator by one, and set `EMPRESA.CAIXA` to the winner's movement number.
                const int rows = number(check, u"select count(*) from CAIXA"_s);
                const int drawn = number(check, u"select GEN_ID(CAIXA, 0) from RDB$DATABASE"_s) - cashBefore;
                const int open = number(check, u"select CAIXA from EMPRESA"_s);
                if (rows != 1 || drawn != 1 || won.size() != 1 || won.value(0).toInt() != open)
                    duplicate = u"movements %1, numbers drawn %2, open movement %3, winners %4"_s.arg(rows).arg(drawn)
                                    .arg(open).arg(won.join(u','));
            } else if (action == u"close"_s) {
                const int payments = number(check, u"select count(*) from FINANCEIRO"_s);
                const int exits = number(check, u"select count(*) from ESTFIC"_s);
                const int lines = number(check, u"select count(*) from CONSUMO"_s);
                const double stock = check.scalar(u"select sum(ESTGERAL) from PRODUTOS"_s).toDouble();
                const double sold = check.scalar(u"select sum(SAIDA) from ESTFIC"_s).toDouble();
                // Checks for one payment, `ClosedLines` stock exits and no consumption lines left;
                // remaining stock plus sold must equal `50 * (ClosedLines - 1)`, with a 0.001
                // margin for floating-point sums.
                if (payments != 1 || exits != ClosedLines || lines != 0 || std::abs(stock + sold - 50.0 * (ClosedLines - 1)) > 0.001)
                    duplicate = u"payments %1, stock exits %2, lines left %3, stock %4 + sold %5"_s.arg(payments)
                                    .arg(exits).arg(lines).arg(stock).arg(sold);
            } else {
                // Counts `ACTIVE` reservation rows for the room whose code is `0003`; anything
                // other than one is reported.
                const int rows = number(check, u"select count(*) from RESERVATION where ROOM_ID = :r and STATUS = 'ACTIVE'"_s,
                                        {{"r", room3}});
                if (rows != 1)
                    duplicate = u"reservations of the room and day: %1"_s.arg(rows);
            }
            check.close();
            // At most one duplicate is counted per round, however many of its checks failed.
            if (!duplicate.isEmpty()) {
                ++duplicates;
                faults << u"round %1: %2"_s.arg(round).arg(duplicate);
            }
        }
        for (const QString &t : std::as_const(texts))
            qInfo().noquote() << "refused:" << t;
        // `QString::arg` fills the lowest-numbered placeholder left, so the ninth `arg`, the
        // spread in milliseconds with one decimal, lands in `%9` although it appears earlier in
        // the text.
        recordFigures(u"test_simultaneous"_s,
                      u"%1: %2 rounds of %3 workstations (released within %9 ms), winners per round %4, refusals "
                      "%5, other errors %6, duplicates %7, crashes %8"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                          .arg(rounds)
                          .arg(Workstations)
                          .arg(winnersPerRound.join(u'/'))
                          .arg(refusals)
                          .arg(otherErrors)
                          .arg(duplicates)
                          .arg(crashes)
                          .arg(double(spread) / 1000.0, 0, 'f', 1));
        // Faults are checked first, so a failure prints each round's helper output or duplicate
        // details rather than only a count.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(winnersPerRound, QStringList(rounds, u"1"_s));
        // With the default 3 rounds this expects 3 × 7 = 21 matching refusals.
        QCOMPARE(refusals, rounds * (Workstations - 1));
        QCOMPARE(crashes, 0);
    }
};

QTEST_GUILESS_MAIN(TestSimultaneous)
#include "test_simultaneous.moc"
