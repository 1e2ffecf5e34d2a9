// The login window driven by keys and clicks, and the first-run window
// that comes instead of it while nobody can log in.
#include "core/app/logon.h"
#include "core/app/session.h"
#include "gui/access/formprimeirouso.h"
#include "gui/access/formprotecao.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestFormProtecao : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TLogon> m_logon;
    QStringList m_messages;

    void showAndFocus(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home);
        m_logon = std::make_unique<TLogon>(*m_db);
        m_db->exec(u"insert into quillon (id, nome, senha, sistema) values (1, 'maria', 'abc', 1)"_s);
        session().operatorName.clear();
        session().operatorLevel = 0;
        m_messages.clear();
        Prompts::setHandler([this](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Message) {
                m_messages << r.text;
                return u"S"_s;
            }
            return std::nullopt;
        });
    }
    void cleanup()
    {
        Prompts::clearHandler();
        m_logon.reset();
        m_db.reset();
        m_home.reset();
    }

    void enterMovesAndConfirms()
    {
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        auto *name = w.findChild<QLineEdit *>(u"Edit2"_s);
        auto *pass = w.findChild<QLineEdit *>(u"Edit1"_s);
        QVERIFY(name && pass);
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
        QCOMPARE(session().operatorName, u"maria"_s);
        QCOMPARE(session().operatorLevel, 1);
        QVERIFY(m_messages.isEmpty());
    }

    void fourthFailureEnds()
    {
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        auto *name = w.findChild<QLineEdit *>(u"Edit2"_s);
        auto *pass = w.findChild<QLineEdit *>(u"Edit1"_s);
        auto *confirm = w.findChild<QPushButton *>(u"BitBtn1"_s);
        QCOMPARE(confirm->text(), u"Confirmar"_s);
        QCOMPARE(w.findChild<QPushButton *>(u"BitBtn2"_s)->text(), u"Sair"_s);
        name->setText(u"MARIA"_s);
        pass->setText(u"ERRADA"_s);
        for (int i = 1; i <= 3; ++i) {
            QTest::mouseClick(confirm, Qt::LeftButton);
            QCOMPARE(m_messages.size(), i);
            QCOMPARE(m_messages.last(), u"Usuário ou Senha -> Está Incorreta"_s);
            QVERIFY(w.isVisible());
            QCOMPARE(QApplication::focusWidget(), name);
            QCOMPARE(name->text(), u"MARIA"_s); // fields keep their text
        }
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(m_messages.mid(3), QStringList({u"Usuário ou Senha -> Está Incorreta"_s,
                                                 u"Número de tentativas esgotadas."_s}));
        QVERIFY(w.exhausted());
        QVERIFY(!w.succeeded());
        QVERIFY(!w.isVisible());
        QVERIFY(session().operatorName.isEmpty());
    }

    void exitLeavesNobody()
    {
        TFormProtecao w(*m_logon);
        showAndFocus(w);
        QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn2"_s), Qt::LeftButton);
        QVERIFY(!w.succeeded());
        QVERIFY(!w.exhausted());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void emptyUsersTableLeadsToFirstRun()
    {
        m_db->exec(u"delete from quillon"_s);
        QStringList windows;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Window) {
                windows << r.window->objectName();
                return u"0"_s; // closed without writing
            }
            m_messages << r.text;
            return u"S"_s;
        });
        TFormPrincipal principal(*m_logon);
        QVERIFY(!principal.startUp());
        QCOMPARE(windows, QStringList({u"TFormPrimeiroUso"_s})); // never a login nobody can pass
    }

    void firstRunWindowWritesThenLogin()
    {
        m_db->exec(u"delete from quillon"_s);
        QStringList windows;
        QString cidade;
        bool writtenEarly = true;
        bool demoChecked = true;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Message) {
                m_messages << r.text;
                return u"S"_s;
            }
            windows << r.window->objectName();
            if (auto *first = qobject_cast<TFormPrimeiroUso *>(r.window)) {
                first->show();
                const std::pair<const char *, const char *> values[] = {
                    {"EditEmpresa", "pousada sol"}, {"EditEndereco", "rua b"}, {"EditCidade", "ubatuba"},
                    {"EditEstado", "sp"}, {"EditUsuario", "ze"}, {"EditSenha", "123"}, {"EditSenha2", "124"}};
                for (const auto &[n, v] : values)
                    QTest::keyClicks(first->findChild<QLineEdit *>(QString::fromLatin1(n)), QString::fromLatin1(v));
                cidade = first->findChild<QLineEdit *>(u"EditCidade"_s)->text();
                auto *ok = first->findChild<QPushButton *>(u"BitBtn1"_s);
                QTest::mouseClick(ok, Qt::LeftButton); // passwords differ
                if (m_messages.isEmpty() || !m_messages.last().contains(u"senhas"_s))
                    return u"0"_s;
                writtenEarly = first->written();
                auto *again = first->findChild<QLineEdit *>(u"EditSenha2"_s);
                again->clear();
                QTest::keyClicks(again, u"123"_s);
                demoChecked = first->findChild<QCheckBox *>(u"CheckDemo"_s)->isChecked();
                QTest::mouseClick(ok, Qt::LeftButton);
                return QString::number(first->result());
            }
            if (auto *login = qobject_cast<TFormProtecao *>(r.window)) {
                login->findChild<QLineEdit *>(u"Edit2"_s)->setText(u"ZE"_s);
                login->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"123"_s);
                QTest::mouseClick(login->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
                return QString::number(login->result());
            }
            return u"0"_s;
        });
        TFormPrincipal principal(*m_logon);
        QVERIFY(principal.startUp());
        QCOMPARE(windows, QStringList({u"TFormPrimeiroUso"_s, u"TFormProtecao"_s}));
        QCOMPARE(cidade, u"UBATUBA"_s); // shown in capitals
        QVERIFY(!writtenEarly);         // differing passwords wrote nothing
        QVERIFY(!demoChecked);          // demonstration data only when asked
        QCOMPARE(session().operatorName, u"ZE"_s);
        QCOMPARE(session().operatorLevel, 0);
        QCOMPARE(m_db->scalar(u"select count(*) from quartos"_s).toInt(), 0); // no demo unless asked
        QCOMPARE(m_db->scalar(u"select empresa from empresa"_s).toString(), u"POUSADA SOL"_s);
    }
};

QTEST_MAIN(TestFormProtecao)
#include "test_formprotecao.moc"
