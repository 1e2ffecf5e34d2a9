// The company window on a real database, driven by object name: saved by
// "Retornar" and by the title band's close button, Enter field by field,
// the identity fields open to a full-access operator only, and a save the
// database refuses told with the window kept open.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/app/titledwindow.h"
#include "gui/registries/formempresa.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Each test starts from the company row that init writes and from operator level 0; the database
// fixture lives for the whole run.
class TestFormEmpresa : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from the fixture, which owns the database; cleanupTestCase clears it before
    // resetting the fixture so it never points at a freed object.
    Database *m_db = nullptr;

    // Reads one column of EMPRESA as text with no WHERE clause, so it relies on the table holding
    // the single company row that init updates.
    QString stored(const char *column)
    {
        return m_db->scalar(u"SELECT %1 FROM EMPRESA"_s.arg(QString::fromLatin1(column))).toString();
    }

private slots:
    void initTestCase()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        // A rule of the database that refuses one value, to see a refused save.
        m_db->exec(u"CREATE EXCEPTION CNPJ_RECUSADO 'CNPJ recusado pelo banco'"_s);
        // Fires only when the new CNPJ is exactly 'RECUSADO'. The window stores typed text in
        // capitals, so typing "recusado" reaches this rule. It is created once and kept for the
        // whole run; init sets CNPJ back to NULL, so no other test trips it.
        m_db->exec(u"CREATE TRIGGER EMPRESA_RECUSA FOR EMPRESA BEFORE UPDATE AS BEGIN "
                   "IF (NEW.CNPJ = 'RECUSADO') THEN EXCEPTION CNPJ_RECUSADO; END"_s);
    }
    void cleanupTestCase()
    {
        m_db = nullptr;
        m_fx.reset();
    }
    void init()
    {
        session().operatorLevel = 0;
        // Puts known values back before each test: CNPJ NULL lets refusedSaveIsToldAndKept check
        // that a refused save left the column empty, and CAIXA 5 is checked later to show a save
        // leaves the settings alone.
        m_db->exec(u"UPDATE EMPRESA SET EMPRESA = 'POUSADA DO LAGO', ENDERECO = 'RUA DA PRAIA, 1', "
                   "CIDADE = 'LAGOA', ESTADO = 'MG', CNPJ = NULL, IESTADUAL = NULL, CAIXA = 5"_s);
    }
    // Sets the level back so that the cash-only row of identityByLevel does not carry into the
    // next test.
    void cleanup() { session().operatorLevel = 0; }

    // Each row names the object clicked to leave; both ways are expected to save what was typed.
    void savedOnLeaving_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Retornar") << QString(TFormEmpresa::Names::close);
        QTest::newRow("close button") << QString(TitledWindow::Names::close);
    }
    // Types into the two fields open at any level, then leaves by the row's button. "isento" comes
    // back as "ISENTO", showing the entry turns text to capitals as it is typed.
    void savedOnLeaving()
    {
        QFETCH(QString, leaveBy);
        // Collects any message the window shows; the empty list at the end proves the save
        // happened without a prompt.
        PromptAnswers answers;
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro do Hotel"_s);
        QCOMPARE(d.text(TFormEmpresa::Names::name), u"POUSADA DO LAGO"_s);
        QCOMPARE(d.find<QLineEdit>(TFormEmpresa::Names::name)->toolTip(), u"Nome da Empresa"_s);
        QCOMPARE(d.find<QPushButton>(TFormEmpresa::Names::close)->text(), u"Retornar"_s);
        QCOMPARE(d.find<QPushButton>(TFormEmpresa::Names::close)->toolTip(),
                 u"Confirma e retornar ao menu principal"_s);
        d.type(TFormEmpresa::Names::cnpj, u"12.345.678/0001-90"_s);
        d.type(TFormEmpresa::Names::stateRegistration, u"isento"_s);
        QCOMPARE(d.text(TFormEmpresa::Names::stateRegistration), u"ISENTO"_s);
        d.click(leaveBy);
        QVERIFY(!w->isVisible());
        QCOMPARE(stored("CNPJ"), u"12.345.678/0001-90"_s);
        QCOMPARE(stored("IESTADUAL"), u"ISENTO"_s);
        QCOMPARE(stored("CAIXA"), u"5"_s); // the settings in the row are untouched
        QCOMPARE(answers.messages(), QStringList());
    }

    void identityByLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("full access") << 0;
        QTest::newRow("cash only") << 1;
    }
    // Level 0 opens name, address, city and state to editing; level 1 only disables them. CNPJ
    // stays enabled at either level, and the state entry takes at most two characters.
    void identityByLevel()
    {
        QFETCH(int, level);
        session().operatorLevel = level;
        PromptAnswers answers;
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        const bool full = level == 0;
        QCOMPARE(w->identityEditable(), full);
        for (QLatin1StringView n : {TFormEmpresa::Names::name, TFormEmpresa::Names::address,
                                    TFormEmpresa::Names::city, TFormEmpresa::Names::state})
            QVERIFY2(d.find<QLineEdit>(n)->isEnabled() == full, n.data());
        QVERIFY(d.find<QLineEdit>(TFormEmpresa::Names::cnpj)->isEnabled());
        QCOMPARE(d.find<QLineEdit>(TFormEmpresa::Names::state)->maxLength(), 2);

        // Enter goes field by field to "Retornar", past fields shown only.
        d.find<QLineEdit>(full ? TFormEmpresa::Names::name : TFormEmpresa::Names::cnpj)->setFocus();
        // Only with full access are the identity fields typed into. Enter on name, address and
        // city only has to move focus elsewhere; after city it must land on state.
        if (full) {
            d.find<QLineEdit>(TFormEmpresa::Names::name)->selectAll();
            d.type(TFormEmpresa::Names::name, u"pousada do sol"_s);
            for (QLatin1StringView n :
                 {TFormEmpresa::Names::name, TFormEmpresa::Names::address, TFormEmpresa::Names::city}) {
                d.key(n, Qt::Key_Return);
                QVERIFY(QApplication::focusWidget() != d.find<QLineEdit>(n));
            }
            QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormEmpresa::Names::state));
            d.find<QLineEdit>(TFormEmpresa::Names::state)->selectAll();
            d.type(TFormEmpresa::Names::state, u"sp"_s);
            d.key(TFormEmpresa::Names::state, Qt::Key_Return);
        }
        // Both paths meet here: full access arrives from state by Enter, cash-only had focus set
        // on CNPJ directly, since Enter skips disabled fields.
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormEmpresa::Names::cnpj));
        d.key(TFormEmpresa::Names::cnpj, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormEmpresa::Names::stateRegistration));
        d.key(TFormEmpresa::Names::stateRegistration, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QPushButton>(TFormEmpresa::Names::close));
        QVERIFY(w->isVisible()); // Enter in a field never closes the window
        d.click(TFormEmpresa::Names::close);
        QVERIFY(!w->isVisible());
        // At level 1 nothing reached the identity fields, so the values from init stay; at level 0
        // "pousada do sol" and "sp" are stored in capitals.
        QCOMPARE(stored("EMPRESA"), full ? u"POUSADA DO SOL"_s : u"POUSADA DO LAGO"_s);
        QCOMPARE(stored("ESTADO"), full ? u"SP"_s : u"MG"_s);
        QCOMPARE(answers.messages(), QStringList());
    }

    // The refused save is tried from the title band's close button, which asks whether to leave
    // without saving; "no" keeps the window and the typed text.
    void refusedSaveIsToldAndKept()
    {
        PromptAnswers answers;
        answers.no(); // "Sair sem gravar?" - no: stay and correct
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        d.type(TFormEmpresa::Names::cnpj, u"recusado"_s);
        d.type(TFormEmpresa::Names::stateRegistration, u"123"_s);
        // The trigger refuses the update, so one message is expected. It says the data was not
        // written, ends with the question, and carries the title "ATENÇÃO".
        d.click(TitledWindow::Names::close);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().at(0).contains(u"não foi gravado"_s),
                 qPrintable(answers.messages().at(0)));
        QVERIFY2(answers.messages().at(0).endsWith(u"Sair sem gravar?"_s),
                 qPrintable(answers.messages().at(0)));
        QCOMPARE(answers.titles(), QStringList{u"ATENÇÃO"_s});
        QVERIFY(w->isVisible());
        QCOMPARE(d.text(TFormEmpresa::Names::cnpj), u"RECUSADO"_s); // still there to correct
        // The CNPJ column is still the NULL from init, so the refused update wrote nothing.
        QVERIFY(m_db->scalar(u"SELECT CNPJ FROM EMPRESA"_s).isNull());

        // Corrected, "Retornar" saves and closes.
        d.find<QLineEdit>(TFormEmpresa::Names::cnpj)->selectAll();
        d.type(TFormEmpresa::Names::cnpj, u"aceito"_s);
        // With an accepted value, "Retornar" saves and closes. The message count stays at one, so
        // a successful save shows no prompt.
        d.click(TFormEmpresa::Names::close);
        QVERIFY(!w->isVisible());
        QCOMPARE(stored("CNPJ"), u"ACEITO"_s);
        QCOMPARE(stored("IESTADUAL"), u"123"_s);
        QCOMPARE(answers.messages().size(), 1);

        // Refused again, the operator may leave without saving.
        answers.clearMessages();
        // The next question is answered "yes". A fresh window loads the row already holding
        // "ACEITO", so selectAll makes the typed text replace it instead of appending.
        answers.yes();
        auto again = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver a(again.get());
        a.find<QLineEdit>(TFormEmpresa::Names::cnpj)->selectAll();
        a.type(TFormEmpresa::Names::cnpj, u"recusado"_s);
        a.click(TFormEmpresa::Names::close);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(!again->isVisible());
        // Leaving with "yes" discards the refused value, so the row keeps the value saved earlier.
        QCOMPARE(stored("CNPJ"), u"ACEITO"_s);
    }
};

// Creates the QApplication that the window tests need and runs every private slot in order.
QTEST_MAIN(TestFormEmpresa)
#include "test_formempresa.moc"
