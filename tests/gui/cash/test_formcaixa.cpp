// The cash window: its two modes, the amount entry typed key by key, and
// what it tells the operator when another workstation got there first.
#include "core/app/money.h"
#include "core/app/errorlog.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "support/dbfixture.h"
#include "support/moneycompare.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestFormCaixa : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Raw pointer to the fixture's database, used for direct queries and the commit hook; it is
    // owned by m_fx, so it is only valid between init and cleanup.
    Database *m_db = nullptr;
    // The fixture's logon connection, which every window under test and every readCashState call
    // uses; it shares m_fx's lifetime like m_db.
    Database *m_logon = nullptr;
    // Records the messages the window raises instead of showing them; it is rebuilt per test so
    // each test's message list starts empty.
    std::unique_ptr<PromptAnswers> m_prompts;

private slots:
    void initTestCase()
    {
        // Sets the pt-BR locale so that every amount the window shows or accepts uses a decimal
        // comma, e.g. "30,00".
        QLocale::setDefault(ptBR());
    }
    void init()
    {
        // A fresh fixture per test means each test starts with no CAIXA rows, which
        // retornarChangesNothing relies on when it counts zero.
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // MARIA is the operator that openCash and the closing columns (OPERADOR_FECHA) are checked
        // against.
        session().operatorName = u"MARIA"_s;
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // The prompts go before the fixture, so nothing recorded can outlive the database the
        // window used.
        m_prompts.reset();
        m_fx.reset();
    }

    // Each row gives the keys typed over the selected "0", the text left in the field, and the
    // amount stored. In "1.2,5,0" the point and the second comma are refused, so the field reads
    // "12,50" and 12.5 is stored; letters are dropped, and a lone comma stores 0.
    void openTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("valor");
        // An empty key list skips typing altogether, so the initial "0" stays and the cash opens
        // with 0.
        QTest::newRow("left at 0") << QString() << u"0"_s << 0.0;
        QTest::newRow("12,5") << u"12,5"_s << u"12,5"_s << 12.5;
        QTest::newRow("second comma and point") << u"1.2,5,0"_s << u"12,50"_s << 12.5;
        QTest::newRow("letters") << u"a7b"_s << u"7"_s << 7.0;
        QTest::newRow("lone comma") << u","_s << u","_s << 0.0;
    }
    void openTyped()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, valor);
        TFormCaixa w(*m_logon);
        WindowDriver d(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), u"Abertura e Fechamento de Caixa"_s);
        // With no cash open the window is in opening mode: state "CAIXA FECHADO", number 0, no
        // date, the amount field shown and the opened-with label hidden.
        QVERIFY(!w.closingMode());
        QCOMPARE(d.label(TFormCaixa::Names::movementState), u"CAIXA FECHADO"_s);
        QCOMPARE(d.label(TFormCaixa::Names::movementNumber), u"0"_s);
        QCOMPARE(d.label(TFormCaixa::Names::movementDate), QString());
        auto *edit = d.find<QLineEdit>(TFormCaixa::Names::openingAmount);
        auto *confirm = d.find<QPushButton>(TFormCaixa::Names::confirm);
        QVERIFY(edit->isVisible());
        QVERIFY(!d.find<QLabel>(TFormCaixa::Names::openedWith)->isVisible());
        QCOMPARE(confirm->text(), u"Abrir um Caixa ?"_s);
        QCOMPARE(edit->text(), u"0"_s);
        // Selecting all first makes the typed keys replace the "0" rather than append to it.
        if (!keys.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, keys);
        }
        QCOMPARE(edit->text(), shown);
        // By keyboard alone: Enter goes on to the button, Enter presses it.
        QTest::keyClick(edit, Qt::Key_Return);
        // The first Return only moves focus to the button; the second one, sent to the button,
        // opens the cash and hides the window without asking anything.
        QCOMPARE(QApplication::focusWidget(), confirm);
        QTest::keyClick(confirm, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QVERIFY(m_prompts->asked().isEmpty());
        const CashState s = readCashState(*m_logon);
        QVERIFY(s.isOpen());
        // The amount is compared as Money so that 12.5 from the table matches the stored value
        // exactly.
        QCOMPARE(s.valor, Money::fromReais(valor));
    }

    // Moving the cursor to the end keeps the "0", so "5," gives "05,". Backspace deletes that
    // comma, and a new comma is then accepted: "0,7" gives "050,7". The single-comma rule
    // therefore goes by the field's current text, not by the keys typed earlier.
    void backspaceEdits()
    {
        TFormCaixa w(*m_logon);
        w.show();
        auto *edit = WindowDriver(&w).find<QLineEdit>(TFormCaixa::Names::openingAmount);
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, u"5,"_s);
        QCOMPARE(edit->text(), u"05,"_s);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u"0,7"_s);
        QCOMPARE(edit->text(), u"050,7"_s);
    }

    // When a cash is already open, the window starts in closing mode, dated dd/MM/yy, with the
    // opening amount shown and the amount entry hidden.
    void closingMode()
    {
        QVERIFY(openCash(*m_logon, 30_reais, session().operatorName) > 0);
        const CashState before = readCashState(*m_logon);
        TFormCaixa w(*m_logon);
        WindowDriver d(&w);
        w.show();
        QVERIFY(w.closingMode());
        QCOMPARE(d.label(TFormCaixa::Names::movementState), u"CAIXA ABERTO"_s);
        QCOMPARE(d.label(TFormCaixa::Names::movementNumber), QString::number(before.numero));
        QCOMPARE(d.label(TFormCaixa::Names::movementDate), QDate::currentDate().toString(u"dd/MM/yy"_s));
        QCOMPARE(d.label(TFormCaixa::Names::openedWith), u"30,00"_s);
        QVERIFY(!d.find<QLineEdit>(TFormCaixa::Names::openingAmount)->isVisible());
        QCOMPARE(d.find<QPushButton>(TFormCaixa::Names::confirm)->text(), u"Fechar o Caixa ?"_s);
        // No receipts: the drawer should hold the opening amount.
        QCOMPARE(d.find<QTableWidget>(TFormCaixa::Names::receiptsGrid)->rowCount(), 0);
        // With no receipts, the expected cash equals the 30,00 the cash was opened with.
        QCOMPARE(d.label(TFormCaixa::Names::expectedCash), u"30,00"_s);
        auto *contado = d.find<QLineEdit>(TFormCaixa::Names::countedAmount);
        QVERIFY(contado->isVisible());
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus starts on the counted amount, so the operator can type the count at once.
        QCOMPARE(QApplication::focusWidget(), contado);

        // Closing without a count is asked for the count; nothing closes.
        d.click(TFormCaixa::Names::confirm);
        // A close with an empty count raises exactly this message, and both the window and the
        // cash stay open.
        QCOMPARE(m_prompts->messages(), QStringList{u"Informe o valor contado no caixa antes de fechá-lo."_s});
        QVERIFY(w.isVisible());
        QVERIFY(readCashState(*m_logon).isOpen());

        QTest::keyClicks(contado, u"30"_s);
        // The difference is the count minus the expected cash: 30 − 30 = 0,00.
        QCOMPARE(d.label(TFormCaixa::Names::difference), u"0,00"_s);
        d.click(TFormCaixa::Names::confirm);
        // The successful close adds no message, so the list still holds only the earlier request
        // for a count.
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(*m_logon).isOpen());
        QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
        // Only one CAIXA row exists, and it keeps the count that was typed.
        QCOMPARE(m_db->scalar(u"select contado from caixa"_s).toDouble(), 30.0);
    }

    void failedCloseKeepsTheWindow()
    {
        // The database refuses the close's commit: the operator is told, and
        // the window stays with its figures and the count typed, the cash
        // still open, for another try.
        QVERIFY(openCash(*m_logon, 30_reais, session().operatorName) > 0);
        // Pointing the session home at the fixture's folder is what lets the error log be read
        // back further down.
        session().home = m_fx->home.path();
        TFormCaixa w(*m_logon);
        WindowDriver d(&w);
        w.show();
        QVERIFY(w.closingMode());
        auto *contado = d.find<QLineEdit>(TFormCaixa::Names::countedAmount);
        QTest::keyClicks(contado, u"30"_s);
        // The hook throws only at the BeforeCommit step, so the close gets as far as its commit
        // and is then refused.
        m_db->setTestHook([](Database::Step step) {
            if (step == Database::Step::BeforeCommit)
                throw DbError(u"Erro no banco de dados."_s, u"simulated refusal of the commit"_s, u"-901"_s);
        });
        d.click(TFormCaixa::Names::confirm);
        // The hook is removed right after the click so that the retry at the end is allowed to
        // commit.
        m_db->setTestHook({});
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().value(0).startsWith(u"O caixa não foi fechado."_s),
                 qPrintable(m_prompts->messages().value(0)));
        QVERIFY(w.isVisible());
        // After a failed close the dialog result is still Rejected, with the typed count and the
        // figures kept.
        QCOMPARE(w.result(), int(QDialog::Rejected)); // not closed either way
        QCOMPARE(contado->text(), u"30"_s);
        QCOMPARE(d.label(TFormCaixa::Names::expectedCash), u"30,00"_s);
        QVERIFY(readCashState(*m_logon).isOpen());
        // The engine's words went to the home folder's log.
        QFile log(errorLogPath(m_fx->home.path()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(u"Caixa: não fechado"_s) &&
                     logged.contains(u"simulated refusal of the commit"_s),
                 qPrintable(logged));
        // Clearing home leaves the session no longer pointing at this fixture's folder once the
        // checks on it are done.
        session().home.clear();

        // The second try goes through.
        d.click(TFormCaixa::Names::confirm);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(*m_logon).isOpen());
    }

    // Receipts per payment form, the expected cash, the count typed key by
    // key with the amount entry's rules, the difference before closing; all
    // of it kept on the movement.
    void closingCounts_data()
    {
        // Each row runs twice, against the embedded database and against a server. Opening 50 plus
        // cash receipts of 100 + 20,50 gives an expected 170,50, and the card payment of 80 is
        // left out. So 169,5 is 1,00 short, 172,50 is 2,00 over, and 170,5 is exact.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("diferenca");
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("1,00 short/%s", mode) << server << u"169,5"_s << u"169,5"_s << u"-1,00"_s;
            QTest::addRow("point and second comma/%s", mode) << server << u"17.2,5,0"_s << u"172,50"_s << u"2,00"_s;
            QTest::addRow("exact/%s", mode) << server << u"170,5"_s << u"170,5"_s << u"0,00"_s;
        }
    }
    // Server rows are skipped through VELLAMAR_REQUIRE_SERVER when no server is available;
    // otherwise they use a local fixture on the test server, while embedded rows reuse the one set
    // up in init.
    void closingCounts()
    {
        QFETCH(bool, server);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, diferenca);
        std::unique_ptr<LogonFixture> fx;
        if (server) {
            VELLAMAR_REQUIRE_SERVER();
            fx = std::make_unique<LogonFixture>(testServer());
        }
        Database &logon = fx ? fx->logon : *m_logon;
        Database &db = logon;
        // Form 1 is the cash form and form 2 the card form, matching the "01"/"02" codes in the
        // receipt descriptions written below.
        db.exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DINHEIRO')"_s);
        db.exec(u"insert into FORMAPAGA (ID, NOME) values (2, 'CARTAO')"_s);
        const int n = openCash(logon, 50_reais, u"MARIA"_s);
        writeFinancial(logon, {u"N:0010 APTO:0001 01 DINHEIRO"_s, 10, u"MARIA"_s, QString(), 100_reais, n});
        writeFinancial(logon, {u"N:0011 APTO:0002 02 CARTAO"_s, 11, u"MARIA"_s, QString(), 80_reais, n});
        writeFinancial(logon, {u"N:0012 APTO:0003 01 DINHEIRO"_s, 12, u"MARIA"_s, QString(), 20.5_reais, n});

        TFormCaixa w(logon);
        WindowDriver d(&w);
        w.show();
        QVERIFY(w.closingMode());
        auto *grid = d.find<QTableWidget>(TFormCaixa::Names::receiptsGrid);
        QCOMPARE(grid->rowCount(), 2);
        // Receipts are grouped per payment form: notes 10 and 12 add up to 120,50 under form 01,
        // which alone is tagged "(dinheiro)", and card note 11 gives 80,00.
        QCOMPARE(grid->item(0, 0)->text(), u"01 DINHEIRO (dinheiro)"_s);
        QCOMPARE(grid->item(0, 1)->text(), u"120,50"_s);
        QCOMPARE(grid->item(1, 0)->text(), u"02 CARTAO"_s);
        QCOMPARE(grid->item(1, 1)->text(), u"80,00"_s);
        QCOMPARE(d.label(TFormCaixa::Names::openedWith), u"50,00"_s);
        QCOMPARE(d.label(TFormCaixa::Names::expectedCash), u"170,50"_s);
        // The difference stays blank until a count is typed.
        QCOMPARE(d.label(TFormCaixa::Names::difference), QString());
        auto *contado = d.find<QLineEdit>(TFormCaixa::Names::countedAmount);
        QTest::keyClicks(contado, keys);
        QCOMPARE(contado->text(), shown);
        QCOMPARE(d.label(TFormCaixa::Names::difference), diferenca);
        // VELLAMAR_SHOTS=folder keeps a picture of the window as counted.
        if (const QString shots = qEnvironmentVariable("VELLAMAR_SHOTS"); !shots.isEmpty()) {
            QString tag = QString::fromLatin1(QTest::currentDataTag());
            // The data tag becomes a file name, e.g. "1,00 short/server" becomes
            // "1,00_short-server".
            tag.replace(u'/', u'-').replace(u' ', u'_');
            w.grab().save(u"%1/TFormCaixa-%2.png"_s.arg(shots, tag));
        }
        d.click(TFormCaixa::Names::confirm);
        // A close that is not blind raises no message.
        QVERIFY(m_prompts->messages().isEmpty());
        QVERIFY(!w.isVisible());
        const ResultSet c = db.select(u"select * from CAIXA where ID = :id"_s, {{"id", n}});
        QCOMPARE(c.number(0, u"ESPERADO"_s), 170.5);
        // Both sides pass through money(), so the stored count and the parsed text compare at cent
        // precision.
        QCOMPARE(money(c.number(0, u"CONTADO"_s)), money(parseAmount(shown)));
        QCOMPARE(c.text(0, u"OPERADOR_FECHA"_s), u"MARIA"_s);
        QVERIFY(!c.isNull(0, u"FECHAMENTO"_s));
    }

    // The expected cash starts at the 10,00 opening amount, and a count of 10 is typed against it.
    void receiptWhileShownIsCountedAgain()
    {
        m_db->exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DINHEIRO')"_s);
        const int n = openCash(*m_logon, 10_reais, u"MARIA"_s);
        TFormCaixa w(*m_logon);
        WindowDriver d(&w);
        w.show();
        QCOMPARE(d.label(TFormCaixa::Names::expectedCash), u"10,00"_s);
        QTest::keyClicks(d.find<QLineEdit>(TFormCaixa::Names::countedAmount), u"10"_s);
        // A payment lands on another workstation meanwhile.
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        // A 15,00 cash receipt written through a second connection changes what the close must
        // expect.
        writeFinancial(otherLogon, {u"N:0010 APTO:0001 01 DINHEIRO"_s, 10, u"ANA"_s, QString(), 15_reais, n});
        d.click(TFormCaixa::Names::confirm);
        QCOMPARE(m_prompts->messages().size(), 1);
        // The close is refused with a message naming the new expected 25,00 (10 + 15). The window
        // relabels the figure and clears the count so it has to be counted again.
        QVERIFY2(m_prompts->messages().first().contains(u"25,00"_s), qPrintable(m_prompts->messages().first()));
        QVERIFY(w.isVisible());
        QVERIFY(readCashState(*m_logon).isOpen());
        QCOMPARE(d.label(TFormCaixa::Names::expectedCash), u"25,00"_s);
        QCOMPARE(d.text(TFormCaixa::Names::countedAmount), QString());
        QTest::keyClicks(d.find<QLineEdit>(TFormCaixa::Names::countedAmount), u"25"_s);
        d.click(TFormCaixa::Names::confirm);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(*m_logon).isOpen());
    }

    // A cash-only operator closing the cash counts blind (unless the owner
    // turned it off): the receipts, the expected cash and the difference
    // are hidden until the count is saved, then told; a receipt landing
    // meanwhile is simply part of what was expected. A full-access user
    // always sees them.
    void blindCountShowsTheFiguresOnlyOnceSaved_data()
    {
        // Level 1 is a cash-only operator; level 0 and level 2 read as full access. The setting
        // written for a never-saved value is a typed null, which still counts blind for a cash
        // operator, while 0 turns blind counting off.
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("level");
        QTest::addColumn<QVariant>("setting"); // EMPRESA.CONTAGEMCEGA
        QTest::addColumn<bool>("blind");
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("cash operator, setting never saved/%s", mode) << server << 1 << QVariant() << true;
            QTest::addRow("cash operator, turned off/%s", mode) << server << 1 << QVariant(0) << false;
            QTest::addRow("full access/%s", mode) << server << 0 << QVariant(1) << false;
            QTest::addRow("older level read as full access/%s", mode) << server << 2 << QVariant(1) << false;
        }
    }
    void blindCountShowsTheFiguresOnlyOnceSaved()
    {
        QFETCH(bool, server);
        QFETCH(int, level);
        QFETCH(QVariant, setting);
        QFETCH(bool, blind);
        std::unique_ptr<LogonFixture> fx;
        if (server) {
            VELLAMAR_REQUIRE_SERVER();
            fx = std::make_unique<LogonFixture>(testServer());
        }
        Database &db = fx ? fx->logon : *m_logon;
        session().operatorLevel = level;
        // The guard restores level 0 even when a check returns early, so later tests are not left
        // with a cash-only operator.
        const auto levelBack = qScopeGuard([] { session().operatorLevel = 0; });
        db.exec(u"update EMPRESA set CONTAGEMCEGA = :c"_s,
                {{"c", setting.isValid() ? setting : QVariant(QMetaType::fromType<int>())}});
        db.exec(u"insert into FORMAPAGA (ID, NOME) values (1, 'DINHEIRO')"_s);
        const int n = openCash(db, 50_reais, u"MARIA"_s);
        writeFinancial(db, {u"N:0010 APTO:0001 01 DINHEIRO"_s, 10, u"MARIA"_s, QString(), 100_reais, n});

        TFormCaixa w(db);
        WindowDriver d(&w);
        w.show();
        QVERIFY(w.closingMode());
        // All six figure widgets, both the values and their captions, are hidden in blind mode and
        // shown otherwise.
        for (const QLatin1StringView name : {TFormCaixa::Names::receiptsGrid, TFormCaixa::Names::receiptsCaption,
                                             TFormCaixa::Names::expectedCash,
                                             TFormCaixa::Names::expectedCaption, TFormCaixa::Names::difference,
                                             TFormCaixa::Names::differenceCaption})
            QVERIFY2(d.find<QWidget>(name)->isVisible() == !blind, name.data());
        auto *contado = d.find<QLineEdit>(TFormCaixa::Names::countedAmount);
        QVERIFY(contado->isVisible());
        QCOMPARE(w.focusWidget(), contado);
        QTest::keyClicks(contado, u"150"_s);
        // Blind only: the extra 10,00 receipt lands after the count is typed, so the saved
        // expected cash is 50 + 100 + 10 = 160, and the count of 150 is reported as −10,00 short.
        if (blind) {
            // A payment lands on another workstation before the count is saved.
            auto other = secondConnection(db);
            writeFinancial(*other, {u"N:0011 APTO:0002 01 DINHEIRO"_s, 11, u"ANA"_s, QString(), 10_reais, n});
        }
        d.click(TFormCaixa::Names::confirm);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(db).isOpen());
        const ResultSet c = db.select(u"select ESPERADO, CONTADO from CAIXA where ID = :id"_s, {{"id", n}});
        QCOMPARE(money(c.number(0, u"CONTADO"_s)), money(150));
        if (blind) {
            QCOMPARE(m_prompts->messages().size(), 1);
            const QString told = m_prompts->messages().first();
            QCOMPARE(told, u"Caixa número %1 fechado.\n\nContado no caixa: R$ 150,00\nEsperado em dinheiro: R$ 160,00\n"
                           "Diferença: R$ -10,00 (falta no caixa)"_s.arg(fourDigits(n)));
            QCOMPARE(c.number(0, u"ESPERADO"_s), 160.0);
        } else {
            QVERIFY(m_prompts->messages().isEmpty());
            // When the count is not blind, no receipt lands, so the expected cash is 50 + 100 =
            // 150 and no message is raised.
            QCOMPARE(c.number(0, u"ESPERADO"_s), 150.0);
        }
    }

    void retornarChangesNothing()
    {
        TFormCaixa w(*m_logon);
        w.show();
        // Cancel hides the window and writes nothing, so no CAIXA row exists afterwards.
        WindowDriver(&w).click(TFormCaixa::Names::cancel);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(*m_logon).isOpen());
        QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 0);
    }

    void anotherWorkstationFirst()
    {
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;
        {
            // Shown closed here; the other workstation opens meanwhile.
            TFormCaixa w(*m_logon);
            w.show();
            QVERIFY(!w.closingMode());
            // The other connection opens a cash while this window still shows the cash as closed.
            QVERIFY(openCash(otherLogon, 10_reais, session().operatorName) > 0);
            WindowDriver(&w).click(TFormCaixa::Names::confirm);
            const QStringList messages = m_prompts->messages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(u"outro terminal"_s), qPrintable(messages[0]));
            // The count of 1 shows that the confirm here added no second movement next to the
            // other workstation's.
            QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
        }
        // The messages are cleared so the second block's count of one covers only its own message.
        m_prompts->clearMessages();
        {
            // Shown open here; the other workstation closes meanwhile.
            TFormCaixa w(*m_logon);
            w.show();
            QVERIFY(w.closingMode());
            // The other connection closes the movement whose number this window shows, before the
            // count is confirmed here.
            closeCash(otherLogon, w.shownNumber());
            QTest::keyClicks(WindowDriver(&w).find<QLineEdit>(TFormCaixa::Names::countedAmount), u"10"_s);
            WindowDriver(&w).click(TFormCaixa::Names::confirm);
            const QStringList messages = m_prompts->messages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(u"já foi fechado em outro terminal"_s), qPrintable(messages[0]));
        }
    }
};

// QTEST_MAIN builds the QApplication that the windows and the focus checks need.
QTEST_MAIN(TestFormCaixa)
#include "test_formcaixa.moc"
