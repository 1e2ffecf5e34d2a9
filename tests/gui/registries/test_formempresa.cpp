// The company window on a real database, driven by object name: saved by
// "Retornar" and by the title band's close button, Enter field by field,
// the identity fields open to a full-access operator only, and a save the
// database refuses told with the window kept open.
#include "core/app/database.h"
#include "core/app/session.h"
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

class TestFormEmpresa : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;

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
        m_db->exec(u"UPDATE EMPRESA SET EMPRESA = 'POUSADA DO LAGO', ENDERECO = 'RUA DA PRAIA, 1', "
                   "CIDADE = 'LAGOA', ESTADO = 'MG', CNPJ = NULL, IESTADUAL = NULL, CAIXA = 5"_s);
    }
    void cleanup() { session().operatorLevel = 0; }

    void savedOnLeaving_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Retornar") << u"BitBtn1"_s;
        QTest::newRow("close button") << u"BtnFechar"_s;
    }
    void savedOnLeaving()
    {
        QFETCH(QString, leaveBy);
        PromptAnswers answers;
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Cadastro do Hotel"_s);
        QCOMPARE(d.text(u"DBEdit1"_s), u"POUSADA DO LAGO"_s);
        QCOMPARE(d.find<QLineEdit>(u"DBEdit1"_s)->toolTip(), u"Nome da Empresa"_s);
        QCOMPARE(d.find<QPushButton>(u"BitBtn1"_s)->text(), u"Retornar"_s);
        QCOMPARE(d.find<QPushButton>(u"BitBtn1"_s)->toolTip(), u"Confirma e retornar ao menu principal"_s);
        d.type(u"DBEdit5"_s, u"12.345.678/0001-90"_s);
        d.type(u"DBEdit6"_s, u"isento"_s);
        QCOMPARE(d.text(u"DBEdit6"_s), u"ISENTO"_s);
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
    void identityByLevel()
    {
        QFETCH(int, level);
        session().operatorLevel = level;
        PromptAnswers answers;
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        const bool full = level == 0;
        QCOMPARE(w->identityEditable(), full);
        for (const char *n : {"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4"})
            QVERIFY2(d.find<QLineEdit>(QString::fromLatin1(n))->isEnabled() == full, n);
        QVERIFY(d.find<QLineEdit>(u"DBEdit5"_s)->isEnabled());
        QCOMPARE(d.find<QLineEdit>(u"DBEdit4"_s)->maxLength(), 2);

        // Enter goes field by field to "Retornar", past fields shown only.
        d.find<QLineEdit>(full ? u"DBEdit1"_s : u"DBEdit5"_s)->setFocus();
        if (full) {
            d.find<QLineEdit>(u"DBEdit1"_s)->selectAll();
            d.type(u"DBEdit1"_s, u"pousada do sol"_s);
            for (const char *n : {"DBEdit1", "DBEdit2", "DBEdit3"}) {
                d.key(QString::fromLatin1(n), Qt::Key_Return);
                QVERIFY(QApplication::focusWidget() != d.find<QLineEdit>(QString::fromLatin1(n)));
            }
            QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(u"DBEdit4"_s));
            d.find<QLineEdit>(u"DBEdit4"_s)->selectAll();
            d.type(u"DBEdit4"_s, u"sp"_s);
            d.key(u"DBEdit4"_s, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(u"DBEdit5"_s));
        d.key(u"DBEdit5"_s, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(u"DBEdit6"_s));
        d.key(u"DBEdit6"_s, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.find<QPushButton>(u"BitBtn1"_s));
        QVERIFY(w->isVisible()); // Enter in a field never closes the window
        d.click(u"BitBtn1"_s);
        QVERIFY(!w->isVisible());
        QCOMPARE(stored("EMPRESA"), full ? u"POUSADA DO SOL"_s : u"POUSADA DO LAGO"_s);
        QCOMPARE(stored("ESTADO"), full ? u"SP"_s : u"MG"_s);
        QCOMPARE(answers.messages(), QStringList());
    }

    void refusedSaveIsToldAndKept()
    {
        PromptAnswers answers;
        answers.no(); // "Sair sem gravar?" - no: stay and correct
        auto w = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver d(w.get());
        d.type(u"DBEdit5"_s, u"recusado"_s);
        d.type(u"DBEdit6"_s, u"123"_s);
        d.click(u"BtnFechar"_s);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().at(0).contains(u"não foi gravado"_s),
                 qPrintable(answers.messages().at(0)));
        QVERIFY2(answers.messages().at(0).endsWith(u"Sair sem gravar?"_s),
                 qPrintable(answers.messages().at(0)));
        QCOMPARE(answers.titles(), QStringList{u"ATENÇÃO"_s});
        QVERIFY(w->isVisible());
        QCOMPARE(d.text(u"DBEdit5"_s), u"RECUSADO"_s); // still there to correct
        QVERIFY(m_db->scalar(u"SELECT CNPJ FROM EMPRESA"_s).isNull());

        // Corrected, "Retornar" saves and closes.
        d.find<QLineEdit>(u"DBEdit5"_s)->selectAll();
        d.type(u"DBEdit5"_s, u"aceito"_s);
        d.click(u"BitBtn1"_s);
        QVERIFY(!w->isVisible());
        QCOMPARE(stored("CNPJ"), u"ACEITO"_s);
        QCOMPARE(stored("IESTADUAL"), u"123"_s);
        QCOMPARE(answers.messages().size(), 1);

        // Refused again, the operator may leave without saving.
        answers.clearMessages();
        answers.yes();
        auto again = shownWindow<TFormEmpresa>(m_fx->logon);
        WindowDriver a(again.get());
        a.find<QLineEdit>(u"DBEdit5"_s)->selectAll();
        a.type(u"DBEdit5"_s, u"recusado"_s);
        a.click(u"BitBtn1"_s);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(!again->isVisible());
        QCOMPARE(stored("CNPJ"), u"ACEITO"_s);
    }
};

QTEST_MAIN(TestFormEmpresa)
#include "test_formempresa.moc"
