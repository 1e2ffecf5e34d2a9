// The cash window: its two modes, the amount entry typed key by key, and
// what it tells the operator when another workstation got there first.
#include "core/app/logon.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "support/testdb.h"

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

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TLogon> m_logon;
    QStringList m_messages;

    QString text(QWidget &w, const char *name) { return w.findChild<QLabel *>(QString::fromLatin1(name))->text(); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(ptBR());
    }
    void init()
    {
        m_home = std::make_unique<TempHome>();
        m_db = freshDatabase(*m_home);
        m_logon = std::make_unique<TLogon>(*m_db);
        session().operatorName = u"MARIA"_s;
        m_messages.clear();
        Prompts::setHandler([this](const PromptRequest &r) -> std::optional<QString> {
            m_messages << r.text;
            return u"S"_s;
        });
    }
    void cleanup()
    {
        Prompts::clearHandler();
        m_logon.reset();
        m_db.reset();
        m_home.reset();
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
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), u"Abertura e Fechamento de Caixa"_s);
        QVERIFY(!w.closingMode());
        QCOMPARE(text(w, "LabelEstado"), u"CAIXA FECHADO"_s);
        QCOMPARE(text(w, "LabelNumero"), u"0"_s);
        QCOMPARE(text(w, "LabelData"), QString());
        auto *edit = w.findChild<QLineEdit *>(u"Edit1"_s);
        auto *confirm = w.findChild<QPushButton *>(u"BitBtn3"_s);
        QVERIFY(edit->isVisible());
        QVERIFY(!w.findChild<QLabel *>(u"LabelValor"_s)->isVisible());
        QCOMPARE(confirm->text(), u"Abrir um Caixa ?"_s);
        QCOMPARE(edit->text(), u"0"_s);
        if (!keys.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, keys);
        }
        QCOMPARE(edit->text(), shown);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(m_messages.isEmpty());
        const CashState s = readCashState(*m_logon);
        QVERIFY(s.isOpen());
        QCOMPARE(s.valor, valor);
    }

    void backspaceEdits()
    {
        TFormCaixa w(*m_logon);
        w.show();
        auto *edit = w.findChild<QLineEdit *>(u"Edit1"_s);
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
        w.show();
        QVERIFY(w.closingMode());
        QCOMPARE(text(w, "LabelEstado"), u"CAIXA ABERTO"_s);
        QCOMPARE(text(w, "LabelNumero"), QString::number(before.numero));
        QCOMPARE(text(w, "LabelData"), QDate::currentDate().toString(u"dd/MM/yy"_s));
        QCOMPARE(text(w, "LabelValor"), u"30,00"_s);
        QVERIFY(!w.findChild<QLineEdit *>(u"Edit1"_s)->isVisible());
        auto *confirm = w.findChild<QPushButton *>(u"BitBtn3"_s);
        QCOMPARE(confirm->text(), u"Fechar o Caixa ?"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!readCashState(*m_logon).isOpen());
        QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
    }

    void retornarChangesNothing()
    {
        TFormCaixa w(*m_logon);
        w.show();
        QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn2"_s), Qt::LeftButton);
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
            QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].contains(u"outro terminal"_s), qPrintable(m_messages[0]));
            QCOMPARE(m_db->scalar(u"select count(*) from caixa"_s).toInt(), 1);
        }
        m_messages.clear();
        {
            // Shown open here; the other workstation closes meanwhile.
            TFormCaixa w(*m_logon);
            w.show();
            QVERIFY(w.closingMode());
            closeCash(otherLogon, w.shownNumber());
            QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].contains(u"já foi fechado em outro terminal"_s), qPrintable(m_messages[0]));
        }
    }
};

QTEST_MAIN(TestFormCaixa)
#include "test_formcaixa.moc"
