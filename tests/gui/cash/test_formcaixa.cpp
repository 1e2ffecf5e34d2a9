// The cash window: its two modes, the amount entry typed key by key, and
// what it tells the operator when another workstation got there first.
#include "core/app/logon.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestFormCaixa : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    TLogon *m_logon = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(ptBR());
    }
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA"_s;
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void openTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("valor");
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
        QVERIFY(!w.closingMode());
        QCOMPARE(d.label(u"LabelEstado"_s), u"CAIXA FECHADO"_s);
        QCOMPARE(d.label(u"LabelNumero"_s), u"0"_s);
        QCOMPARE(d.label(u"LabelData"_s), QString());
        auto *edit = d.find<QLineEdit>(u"Edit1"_s);
        auto *confirm = d.find<QPushButton>(u"BitBtn3"_s);
        QVERIFY(edit->isVisible());
        QVERIFY(!d.find<QLabel>(u"LabelValor"_s)->isVisible());
        QCOMPARE(confirm->text(), u"Abrir um Caixa ?"_s);
        QCOMPARE(edit->text(), u"0"_s);
        if (!keys.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, keys);
        }
        QCOMPARE(edit->text(), shown);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(m_prompts->asked().isEmpty());
        const CashState s = readCashState(*m_logon);
        QVERIFY(s.isOpen());
        QCOMPARE(s.valor, valor);
    }

    void backspaceEdits()
    {
        TFormCaixa w(*m_logon);
        w.show();
        auto *edit = WindowDriver(&w).find<QLineEdit>(u"Edit1"_s);
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, u"5,"_s);
        QCOMPARE(edit->text(), u"05,"_s);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, u"0,7"_s);
        QCOMPARE(edit->text(), u"050,7"_s);
    }

    void closingMode()
    {
        QVERIFY(openCash(*m_logon, 30, session().operatorName) > 0);
        const CashState before = readCashState(*m_logon);
        TFormCaixa w(*m_logon);
        WindowDriver d(&w);
        w.show();
        QVERIFY(w.closingMode());
        QCOMPARE(d.label(u"LabelEstado"_s), u"CAIXA ABERTO"_s);
        QCOMPARE(d.label(u"LabelNumero"_s), QString::number(before.numero));
        QCOMPARE(d.label(u"LabelData"_s), QDate::currentDate().toString(u"dd/MM/yy"_s));
        QCOMPARE(d.label(u"LabelValor"_s), u"30,00"_s);
        QVERIFY(!d.find<QLineEdit>(u"Edit1"_s)->isVisible());
        QCOMPARE(d.find<QPushButton>(u"BitBtn3"_s)->text(), u"Fechar o Caixa ?"_s);
        d.click(u"BitBtn3"_s);
        QVERIFY(m_prompts->asked().isEmpty());
        QVERIFY(!readCashState(*m_logon).isOpen());
        QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
    }

    void retornarChangesNothing()
    {
        TFormCaixa w(*m_logon);
        w.show();
        WindowDriver(&w).click(u"BitBtn2"_s);
        QVERIFY(!w.isVisible());
        QVERIFY(!readCashState(*m_logon).isOpen());
        QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 0);
    }

    void anotherWorkstationFirst()
    {
        auto other = secondConnection(*m_db);
        TLogon otherLogon(*other);
        {
            // Shown closed here; the other workstation opens meanwhile.
            TFormCaixa w(*m_logon);
            w.show();
            QVERIFY(!w.closingMode());
            QVERIFY(openCash(otherLogon, 10, session().operatorName) > 0);
            WindowDriver(&w).click(u"BitBtn3"_s);
            const QStringList messages = m_prompts->messages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(u"outro terminal"_s), qPrintable(messages[0]));
            QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
        }
        m_prompts->clearMessages();
        {
            // Shown open here; the other workstation closes meanwhile.
            TFormCaixa w(*m_logon);
            w.show();
            QVERIFY(w.closingMode());
            closeCash(otherLogon, w.shownNumber());
            WindowDriver(&w).click(u"BitBtn3"_s);
            const QStringList messages = m_prompts->messages();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(u"já foi fechado em outro terminal"_s), qPrintable(messages[0]));
        }
    }
};

QTEST_MAIN(TestFormCaixa)
#include "test_formcaixa.moc"
