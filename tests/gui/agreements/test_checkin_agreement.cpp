// The check-in window's agreement choice, driven by object name on a real
// database: without an agreement it confirms as before; with one, the
// guest is found by CPF or name and the stay's RESERVA row is written.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/registries/searchpanel.h"
#include "core/stays/roomstate.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formsaida.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Every test here runs once for each database row that ModeDatabases::addRows adds, starting from
// a fresh logon fixture seeded by init with one category, room 0005, two agreements and two
// guests.
class TestCheckInAgreement : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from m_fx; it is valid only between init and cleanup.
    Database *m_db = nullptr;
    // Collects what the windows tell the operator, so a test can check the messages, and whether
    // there were none, after each step.
    std::unique_ptr<PromptAnswers> m_prompts;

    // Reads the first column of a one-value query as an int; it serves both count(*) checks and
    // reading the room's NOTA.
    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        // Category 1 charges 120 per period, so a stay in room 0005 gets 120 as its DIARIA and as
        // its one minimum period on check-out.
        m_db->exec(u"insert into CATEGORIA (ID, NOME, VALOR, ADCIONAL) values (1, 'SUITE', 120, 12.5)"_s);
        m_db->exec(u"insert into QUARTOS (CODIGO, NOME, CATEGORIA, BLOQUEADO) values ('0005', 'CINCO', 1, 0)"_s);
        // Agreement 1 carries a fee of 15 and agreement 2 none; the RESERVA and check-out checks
        // expect exactly these values.
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (1, 'EMPRESA ALFA', 15)"_s);
        m_db->exec(u"insert into TIPORESERVA (ID, NOME, TAXA) values (2, 'EMPRESA BETA', 0)"_s);
        // Guest 1's CNPJ is stored without a leading zero, yet the CPF row types 01234567890 and
        // still expects this guest.
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (1, 'JOAO DA SILVA', '1234567890')"_s);
        m_db->exec(u"insert into CLIENTES (ID, NOME, CNPJ) values (2, 'ANA SOUZA', '98765432100')"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        // The prompt recorder is dropped before the fixture that owns the database.
        m_prompts.reset();
        m_fx.reset();
    }

    void withoutAgreementAsBefore()
    {
        auto w = shownWindow<TFormCheckIn>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        const WindowDriver d(w.get());
        auto *combo = d.find<QComboBox>(TFormCheckIn::Names::agreement);
        // The no-agreement item comes first, followed by both TIPORESERVA rows.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), u"(sem convênio)"_s);
        QCOMPARE(combo->itemText(1), u"EMPRESA ALFA"_s);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!d.find<SearchPanel>(TFormCheckIn::Names::guestSearch)->isVisible());
        // The window opens in "Hóspede / Placa", where Enter confirms.
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormCheckIn::Names::guestOrPlate));
        QTest::keyClicks(QApplication::focusWidget(), u"abc1d23"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The plate typed in lower case is stored in upper case as the room's guest, and the room
        // is blocked; no RESERVA row is written.
        QCOMPARE(count(u"select count(*) from QUARTOS where CODIGO = '0005' and BLOQUEADO = 1 and HOSPEDE = 'ABC1D23'"_s), 1);
        QCOMPARE(count(u"select count(*) from RESERVA"_s), 0);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void guestByCpfOrName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("guest");
        QTest::addColumn<QString>("name");
        // One row finds its guest by document number and the other by a lower-case part of the
        // name; each must leave exactly one match in the list.
        QTest::newRow("CPF with its leading zero") << u"01234567890"_s << 1 << u"JOAO DA SILVA"_s;
        QTest::newRow("part of the name") << u"souza"_s << 2 << u"ANA SOUZA"_s;
    }
    void guestByCpfOrName()
    {
        QFETCH(QString, typed);
        QFETCH(int, guest);
        QFETCH(QString, name);
        auto w = shownWindow<TFormCheckIn>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        const WindowDriver d(w.get());
        // By keyboard: Tab from "Hóspede / Placa" reaches the agreement
        // list, an arrow chooses one and the guest search opens.
        auto *combo = d.find<QComboBox>(TFormCheckIn::Names::agreement);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), combo);
        // Down moves from the no-agreement item (0) to EMPRESA ALFA (1), and that change is what
        // makes the guest search visible.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 1);
        auto *panel = d.find<SearchPanel>(TFormCheckIn::Names::guestSearch);
        QVERIFY(panel->isVisible());

        // No guest picked yet: refused, nothing written, still open.
        d.click(TFormCheckIn::Names::confirm);
        // The refusal comes as a message: the window stays open and no room is blocked.
        QCOMPARE(m_prompts->messages().value(0),
                 u"Escolha o hóspede do convênio: digite o CPF ou o nome e escolha-o na lista."_s);
        QVERIFY(w->isVisible());
        QCOMPARE(count(u"select count(*) from QUARTOS where BLOQUEADO = 1"_s), 0);

        d.type(SearchPanel::Names::entry, typed);
        // Exactly one match, so the two Returns below land on that guest.
        QCOMPARE(d.find<QTableWidget>(SearchPanel::Names::list)->rowCount(), 1);
        d.key(SearchPanel::Names::entry, Qt::Key_Return); // to the list
        d.key(SearchPanel::Names::list, Qt::Key_Return);  // picks
        QCOMPARE(d.label(TFormCheckIn::Names::guest), name);
        QVERIFY(w->agreementStay());
        QCOMPARE(w->agreementStay()->cliente, guest);

        d.click(TFormCheckIn::Names::confirm);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The room's NOTA after check-in is the ID that the stay's RESERVA row must carry.
        const int nota = count(u"select NOTA from QUARTOS where CODIGO = '0005'"_s);
        const ResultSet r = m_db->select(u"select * from RESERVA"_s);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.integer(0, u"ID"_s), nota);
        QCOMPARE(r.integer(0, u"CLIENTE"_s), guest);
        QCOMPARE(r.integer(0, u"CONVENIO"_s), 1);
        // CHECKIN 1 marks the stay as occupied; DIARIA 120 comes from category 1 and TAXAS 15 from
        // agreement 1's fee.
        QCOMPARE(r.integer(0, u"CHECKIN"_s), 1);
        QCOMPARE(r.number(0, u"DIARIA"_s), 120.0);
        QCOMPARE(r.number(0, u"TAXAS"_s), 15.0);
        QCOMPARE(r.value(0, u"ENTRADA"_s).toDate(), w->moment().date());
    }

    // Back to no agreement: the guest is forgotten and the stay is plain.
    void agreementDropped()
    {
        auto w = shownWindow<TFormCheckIn>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        const WindowDriver d(w.get());
        auto *combo = d.find<QComboBox>(TFormCheckIn::Names::agreement);
        // Index 2 is EMPRESA BETA, chosen without the keyboard; the guest is then picked through
        // the panel as in the keyboard test.
        combo->setCurrentIndex(2);
        d.type(SearchPanel::Names::entry, u"ANA"_s);
        d.key(SearchPanel::Names::entry, Qt::Key_Return);
        d.key(SearchPanel::Names::list, Qt::Key_Return);
        QVERIFY(w->agreementStay());
        // Going back to index 0 must clear the chosen stay and hide the search.
        combo->setCurrentIndex(0);
        QVERIFY(!w->agreementStay());
        QVERIFY(!d.find<SearchPanel>(TFormCheckIn::Names::guestSearch)->isVisible());
        d.click(TFormCheckIn::Names::confirm);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(count(u"select count(*) from RESERVA"_s), 0);
    }

    // The agreement's fee is a line of its own on the check-out, and part
    // of the grand total; a stay without an agreement shows no such line.
    void checkOutShowsTheFee_data()
    {
        QTest::addColumn<int>("convenio");
        QTest::addColumn<QString>("feeLine"); // empty: hidden
        QTest::newRow("fee of 15") << 1 << u"Taxa do convênio                 15,00"_s;
        QTest::newRow("agreement without fee") << 2 << QString();
        QTest::newRow("no agreement") << 0 << QString();
    }
    void checkOutShowsTheFee()
    {
        QFETCH(int, convenio);
        QFETCH(QString, feeLine);
        // The stay is entered ten minutes in the past, straight through stays::checkIn rather than
        // the check-in window.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-600);
        // A convenio of 0 means no agreement; any other value builds an AgreementStay for that
        // agreement.
        const std::optional<agreements::AgreementStay> stay =
            convenio ? std::optional(agreements::AgreementStay{convenio, 1}) : std::nullopt;
        QCOMPARE(stays::checkIn(m_fx->logon, u"0005"_s, since.date(), since.time(), stay).outcome,
                 stays::CheckInResult::Done);
        auto w = std::make_unique<TFormSaida>(m_fx->logon, u"0005"_s, u"CINCO"_s);
        // The window has to load the stay before it is shown.
        QVERIFY(w->load());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const WindowDriver d(w.get());
        auto *line = d.find<QLabel>(TFormSaida::Names::agreementFeeLine);
        // The fee line is visible exactly when the row expects a text for it.
        QCOMPARE(line->isVisible(), !feeLine.isEmpty());
        if (!feeLine.isEmpty())
            QCOMPARE(line->text(), feeLine);
        // One minimum period of 120,00, plus the fee when there is one.
        QCOMPARE(d.label(TFormSaida::Names::grandTotal), feeLine.isEmpty() ? u"120,00"_s : u"135,00"_s);
        // Worked totals: with agreement 1 the total is 120 + 15 = 135; agreement 2 adds a fee of 0
        // and no agreement adds nothing, so both stay at 120.
        QCOMPARE(w->total(), feeLine.isEmpty() ? 120_reais : 135_reais);
    }
};

QTEST_MAIN(TestCheckInAgreement)
#include "test_checkin_agreement.moc"
