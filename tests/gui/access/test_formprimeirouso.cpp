// The first-run window by keyboard, on a real database without users
// (embedded and server rows): Enter moves from field to field and confirms
// in the last one or on "Confirmar e Salvar"; Esc leaves at once when
// nothing was typed and asks first when something was; the success message
// is titled "ATENÇÃO".
#include "core/access/firstrun.h"
#include "core/app/database.h"
#include "gui/access/formprimeirouso.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;
using Names = TFormPrimeiroUso::Names;

// Drives the first-run window by keyboard on each database mode row added in initTestCase_data,
// with QUILLON emptied in init so the window sees no users. fill types valid values into every
// field. enterKey presses Enter on one control and checks that it either wrote the setup or moved
// the focus on. When it writes, QUILLON gains one user, the dialog is accepted and exactly one
// "ATENÇÃO" message appears. escapeKey checks Esc with and without typed text, and users() shows
// that nothing reached the table.
class TestFormPrimeiroUso : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    std::unique_ptr<PromptAnswers> m_prompts;

    // Number of QUILLON rows: 0 until the window writes, 1 afterwards.
    int users() { return variantInt(m_fx->db->scalar(u"select count(*) from quillon"_s)); }

    // Fills all seven fields with matching passwords, so a confirm from any control succeeds.
    static void fill(const WindowDriver &d)
    {
        const std::pair<QLatin1StringView, const char *> values[] = {{Names::houseName, "pousada sol"},
                                                                     {Names::address, "rua b"},
                                                                     {Names::city, "ubatuba"},
                                                                     {Names::state, "sp"},
                                                                     {Names::user, "ze"},
                                                                     {Names::password, "123"},
                                                                     {Names::passwordAgain, "123"}};
        for (const auto &[name, value] : values)
            d.type(name, QString::fromLatin1(value));
    }

private slots:
    // Rows from initTestCase_data apply to every test function, so each test runs once for each
    // database mode.
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        // The fixture starts with users; emptying QUILLON gives the first-run state.
        m_fx->db->exec(u"delete from quillon"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void enterKey_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<QString>("next"); // where the focus goes when it does not
        QTest::newRow("last field confirms") << QString(Names::passwordAgain) << true << QString();
        QTest::newRow("\"Confirmar e Salvar\" confirms") << QString(Names::confirm) << true << QString();
        // On the demonstration box, Enter confirms instead of toggling it.
        QTest::newRow("demonstration box confirms") << QString(Names::demoData) << true << QString();
        QTest::newRow("a field before moves on") << QString(Names::city) << false << QString(Names::state);
        QTest::newRow("the first password moves on")
            << QString(Names::password) << false << QString(Names::passwordAgain);
    }
    void enterKey()
    {
        QFETCH(QString, control);
        QFETCH(bool, confirms);
        QFETCH(QString, next);
        auto w = shownWindow<TFormPrimeiroUso>(*m_fx->db);
        const WindowDriver d(w.get());
        fill(d);
        QWidget *at = d.find<QWidget>(control);
        // QTRY_COMPARE waits because focus arrives through the event loop.
        at->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), at);
        QTest::keyClick(at, Qt::Key_Return);
        // Confirmed or not, written() and the user count must agree.
        QCOMPARE(w->written(), confirms);
        QCOMPARE(users(), confirms ? 1 : 0);
        if (confirms) {
            QCOMPARE(w->result(), int(QDialog::Accepted));
            QCOMPARE(m_prompts->asked().size(), 1);
            const PromptAnswers::Asked &success = m_prompts->asked().constFirst();
            QVERIFY(success.text.startsWith(u"Configuração gravada com sucesso."_s));
            QCOMPARE(success.title, u"ATENÇÃO"_s);
            QCOMPARE(success.messageKind, u"1"_s);
        } else {
            QVERIFY(w->isVisible());
            QVERIFY(m_prompts->asked().isEmpty());
            // When Enter doesn't confirm, it only moves the focus to the next field and asks
            // nothing.
            QCOMPARE(QApplication::focusWidget(), d.find<QWidget>(next));
        }
    }

    // Esc: nothing typed leaves at once; something typed asks, and "Não"
    // keeps the window with what was typed.
    void escapeKey_data()
    {
        QTest::addColumn<QString>("typed"); // into the house's name
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("left");
        QTest::newRow("nothing typed: leaves") << QString() << QString() << false << true;
        QTest::newRow("typed, Não: stays") << u"pousada"_s << u"N"_s << true << false;
        QTest::newRow("typed, Sim: leaves") << u"pousada"_s << u"S"_s << true << true;
    }
    void escapeKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, left);
        auto w = shownWindow<TFormPrimeiroUso>(*m_fx->db);
        const WindowDriver d(w.get());
        if (!typed.isEmpty())
            d.type(Names::houseName, typed);
        if (!answer.isEmpty())
            m_prompts->answer(answer);
        // Esc goes to whatever widget holds the focus, as a user's key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_prompts->messages().size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(m_prompts->messages().constFirst().contains(u"Deseja sair"_s));
        QCOMPARE(w->isVisible(), !left);
        if (left)
            QCOMPARE(w->result(), int(QDialog::Rejected));
        else
            QCOMPARE(d.text(Names::houseName), typed.toUpper());
        // No path through Esc writes anything.
        QVERIFY(!w->written());
        QCOMPARE(users(), 0);
    }
};

QTEST_MAIN(TestFormPrimeiroUso)
#include "test_formprimeirouso.moc"
