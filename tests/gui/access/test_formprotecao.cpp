// The login window driven by keys and clicks (the fourth failure ends the
// run; the next run makes that user wait), and the first-run window that
// comes instead of it while nobody can log in.
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/access/formprimeirouso.h"
#include "gui/access/formprotecao.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "support/dbfixture.h"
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

// Tests the login window and start-up through the main window. init seeds one user, maria, at
// level 1 with the password 'abc', and clears the session operator, so each test starts with
// nobody logged in. PromptAnswers records messages and scripts the windows that startUp opens.
// fourthFailureEnds pins the clock with ScopedClock so a user's wait can be counted in exact
// seconds across two login windows. The last two tests empty QUILLON so that startUp shows the
// first-run window before any login.
class TestFormProtecao : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    Database *m_logon = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

    // The window must be active before keys are sent, or the key clicks don't reach the focused
    // field.
    void showAndFocus(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        // The password is stored in lower case, yet the capitals typed below open it.
        m_db->exec(u"insert into quillon (id, nome, senha, sistema) values (1, 'maria', 'abc', 1)"_s);
        session().operatorName.clear();
        session().operatorLevel = 0;
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void enterMovesAndConfirms()
    {
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        const WindowDriver d(&w);
        auto *name = d.find<QLineEdit>(TFormProtecao::Names::user);
        auto *pass = d.find<QLineEdit>(TFormProtecao::Names::password);
        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, u"maria"_s);
        QCOMPARE(name->text(), u"MARIA"_s); // shown in capitals
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), pass);
        QCOMPARE(name->text(), u"MARIA"_s);
        QTest::keyClicks(pass, u"abc"_s);
        QCOMPARE(pass->text(), u"ABC"_s);
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QTest::keyClick(pass, Qt::Key_Return);
        QVERIFY(w.succeeded());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The session takes the name as stored, "maria", not as typed.
        QCOMPARE(session().operatorName, u"maria"_s);
        QCOMPARE(session().operatorLevel, 1);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // A password longer than a password is kept is cut as it was cut when
    // it was set up: typing the same twelve keys opens.
    void aPasswordTypedLongerOpensAsItWasSetUp()
    {
        // 'SEGREDO#20' is ten characters, as many as the password field keeps.
        m_db->exec(u"update quillon set senha = 'SEGREDO#20' where id = 1"_s);
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        const WindowDriver d(&w);
        auto *name = d.find<QLineEdit>(TFormProtecao::Names::user);
        auto *pass = d.find<QLineEdit>(TFormProtecao::Names::password);
        QTest::keyClicks(name, u"maria"_s);
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClicks(pass, u"Segredo#2026"_s);
        // Of the twelve keys, only the first ten are kept, in capitals, which matches the stored
        // value.
        QCOMPARE(pass->text(), u"SEGREDO#20"_s);
        QTest::keyClick(pass, Qt::Key_Return);
        QVERIFY(w.succeeded());
        QVERIFY(m_prompts->messages().isEmpty());
    }

    void fourthFailureEnds()
    {
        // A fixed clock makes the wait messages exact.
        clock::ScopedClock clock(QDateTime(QDate(2026, 7, 1), QTime(3, 0)));
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        const WindowDriver d(&w);
        auto *name = d.find<QLineEdit>(TFormProtecao::Names::user);
        auto *pass = d.find<QLineEdit>(TFormProtecao::Names::password);
        auto *confirm = d.find<QPushButton>(TFormProtecao::Names::confirm);
        QCOMPARE(confirm->text(), u"Confirmar"_s);
        QCOMPARE(d.find<QPushButton>(TFormProtecao::Names::cancel)->text(), u"Sair"_s);
        name->setText(u"MARIA"_s);
        // Three failures give one message each and leave the window open.
        for (int i = 1; i <= 3; ++i) {
            pass->setText(u"ERRADA"_s);
            QTest::mouseClick(confirm, Qt::LeftButton);
            QCOMPARE(m_prompts->messages().size(), i);
            QCOMPARE(m_prompts->messages().last(), u"Usuário ou Senha -> Está Incorreta"_s);
            QVERIFY(w.isVisible());
            // The wrong password is cleared, and typed again where it goes.
            QCOMPARE(QApplication::focusWidget(), pass);
            QCOMPARE(pass->text(), QString());
            QCOMPARE(name->text(), u"MARIA"_s); // the name stays
        }
        // The fourth failure in a row: this user now waits, and this run ends.
        pass->setText(u"ERRADA"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        const QString waitFive =
            u"Muitas tentativas sem sucesso para este usuário. Tente de novo daqui a 5 segundos."_s;
        // The fourth failure adds two messages: the wait, then the end of the attempts.
        QCOMPARE(m_prompts->messages().mid(3), QStringList({waitFive, u"Número de tentativas esgotadas."_s}));
        QVERIFY(w.exhausted());
        QVERIFY(!w.succeeded());
        QVERIFY(!w.isVisible());
        QVERIFY(session().operatorName.isEmpty());

        // The next run starts where this one stopped: the right password
        // waits its turn, then opens.
        m_prompts->clearMessages();
        TFormProtecao next(*m_logon);
        showAndFocus(next);
        const WindowDriver n(&next);
        n.find<QLineEdit>(TFormProtecao::Names::user)->setText(u"MARIA"_s);
        n.find<QLineEdit>(TFormProtecao::Names::password)->setText(u"ABC"_s);
        // One second later, the five-second wait has four seconds left, so even the right password
        // is refused.
        clock.advance(1);
        n.click(TFormProtecao::Names::confirm);
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"Muitas tentativas sem sucesso para este usuário. Tente de novo daqui a 4 segundos."_s});
        QVERIFY(!next.succeeded());
        // Four more seconds end the wait (1 + 4 = 5), and the same password now opens.
        clock.advance(4);
        n.click(TFormProtecao::Names::confirm);
        QVERIFY(next.succeeded());
        QCOMPARE(session().operatorName, u"maria"_s);
    }

    void exitLeavesNobody()
    {
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        // "Sair" closes without a login and without using up the attempts.
        WindowDriver(&w).click(TFormProtecao::Names::cancel);
        QVERIFY(!w.succeeded());
        QVERIFY(!w.exhausted());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void emptyUsersTableLeadsToFirstRun()
    {
        m_db->exec(u"delete from quillon"_s);
        // The handler does nothing, so the first-run window closes without writing and startUp
        // returns false.
        m_prompts->window(TFormPrimeiroUso::Names::window, [](WindowDriver &) {}); // closed without writing
        TFormPrincipal principal(*m_logon);
        QVERIFY(!principal.startUp());
        QCOMPARE(m_prompts->windows(),
                 QStringList({TFormPrimeiroUso::Names::window})); // never a login nobody can pass
    }

    void firstRunWindowWritesThenLogin()
    {
        m_db->exec(u"delete from quillon"_s);
        QString cidade;
        // Both flags start opposite to what is expected, so the check fails if the handler stops
        // early.
        bool writtenEarly = true;
        bool demoChecked = true;
        m_prompts->window(TFormPrimeiroUso::Names::window, [&](WindowDriver &d) {
            using Names = TFormPrimeiroUso::Names;
            auto *first = qobject_cast<TFormPrimeiroUso *>(d.window());
            const std::pair<QLatin1StringView, const char *> values[] = {{Names::houseName, "pousada sol"},
                                                                         {Names::address, "rua b"},
                                                                         {Names::city, "ubatuba"},
                                                                         {Names::state, "sp"},
                                                                         {Names::user, "ze"},
                                                                         {Names::password, "123"},
                                                                         {Names::passwordAgain, "124"}};
            for (const auto &[n, v] : values)
                d.type(n, QString::fromLatin1(v));
            cidade = d.text(Names::city);
            d.click(Names::confirm); // passwords differ
            const QStringList messages = m_prompts->messages();
            // Without the mismatch message, returning leaves the flags as they were, so the checks
            // after startUp fail.
            if (messages.isEmpty() || !messages.last().contains(u"senhas"_s))
                return;
            writtenEarly = first->written();
            d.find<QLineEdit>(Names::passwordAgain)->clear();
            d.type(Names::passwordAgain, u"123"_s);
            demoChecked = d.find<QCheckBox>(Names::demoData)->isChecked();
            d.click(Names::confirm);
        });
        // After the first run writes, startUp shows the login window; this logs in as the user
        // just created.
        m_prompts->window(TFormProtecao::Names::window, [](WindowDriver &d) {
            d.find<QLineEdit>(TFormProtecao::Names::user)->setText(u"ZE"_s);
            d.find<QLineEdit>(TFormProtecao::Names::password)->setText(u"123"_s);
            d.click(TFormProtecao::Names::confirm);
        });
        TFormPrincipal principal(*m_logon);
        QVERIFY(principal.startUp());
        QCOMPARE(m_prompts->windows(),
                 QStringList({TFormPrimeiroUso::Names::window, TFormProtecao::Names::window}));
        QCOMPARE(cidade, u"UBATUBA"_s); // shown in capitals
        QVERIFY(!writtenEarly);         // differing passwords wrote nothing
        QVERIFY(!demoChecked);          // demonstration data only when asked
        QCOMPARE(session().operatorName, u"ZE"_s);
        // The user created at first run is given full access, level 0.
        QCOMPARE(session().operatorLevel, 0);
        QCOMPARE(m_db->scalar(u"select count(*) from quartos"_s).toInt(), 0); // no demo unless asked
        // The house name is stored in capitals.
        QCOMPARE(m_db->scalar(u"select empresa from empresa"_s).toString(), u"POUSADA SOL"_s);
    }
};

QTEST_MAIN(TestFormProtecao)
#include "test_formprotecao.moc"
