// The guest's name or plate at check-in and in the check-out window, and the
// payment window's cash received with its live change ("TROCO"), driven by
// object name on a real database (embedded and through the server).
#include "core/app/money.h"
#include "core/app/companyrow.h"
#include "core/cash/cash.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/stays/checkout.h"
#include "gui/app/style.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formfecharconta.h"
#include "gui/stays/formsaida.h"
#include "report/output.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/moneycompare.h"
#include "support/staydata.h"
#include "support/windowdriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestGuestPayment : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    Database *m_logon = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;
    stays::AccountRecord m_record;

    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

    // Room 0005 occupied since 2 h 16 min ago by plate ABC1D23, with one
    // water: minimum 2 h at 50,00 + 1 h at 12,50 + 2,00 = 64,50 due.
    std::unique_ptr<TFormFecharConta> paymentOf5()
    {
        const QDateTime since = QDateTime::currentDateTime().addSecs(-(2 * 3600 + 16 * 60));
        m_db->exec(u"update quartos set bloqueado = 1, nota = 12, hospede = 'ABC1D23', iniciadata = :d, "
                   "iniciahora = :h where codigo = '0005'"_s,
                   {{"d", since.date()}, {"h", QTime(since.time().hour(), since.time().minute())}});
        chargeLine(*m_db, u"0005"_s, u"AGUA MINERAL"_s, 8, 2_reais, 1);
        const stays::CheckOutView v = stays::loadCheckOut(*m_logon, u"0005"_s, u"CINCO"_s, QDateTime::currentDateTime());
        m_record = v.record;
        m_record.nota = 12;
        m_record.total = stays::grandTotal(v.charge.stayTotal, 2_reais);
        if (m_record.total != 64.5_reais)
            qWarning("unexpected amount due %s", qPrintable(m_record.total.text()));
        return shownWindow<TFormFecharConta>(*m_logon, u"0005"_s, u"CINCO"_s, u"Permanencia : 14:05 a 16:21"_s,
                                             u"0012"_s, m_record.total, &m_record, nullptr, 2_reais);
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set impressora = 'Nao Imprimir', tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 50, 12.5)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (1, 'DINHEIRO')"_s);
        m_db->exec(u"insert into formapaga (id, nome) values (2, 'CARTAO')"_s);
        QVERIFY(openCash(*m_logon, 50_reais, session().operatorName) > 0);
        m_prompts = std::make_unique<PromptAnswers>();
        m_record = {};
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    // Typed in small letters, kept in capitals; Enter in the entry confirms;
    // the check-out window shows it.
    void checkInTakesAPlateShownAtCheckOut()
    {
        auto w = shownWindow<TFormCheckIn>(*m_logon, u"0005"_s, u"CINCO"_s);
        const WindowDriver d(w.get());
        auto *edit = d.find<QLineEdit>(TFormCheckIn::Names::guestOrPlate);
        QCOMPARE(QApplication::focusWidget(), edit); // the window opens where the operator types
        QTest::keyClicks(edit, u"abc1d23"_s);
        QCOMPARE(edit->text(), u"ABC1D23"_s);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(m_db->scalar(u"select hospede from quartos where codigo = '0005'"_s).toString(), u"ABC1D23"_s);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);
        QVERIFY(m_prompts->messages().isEmpty());

        TFormSaida saida(*m_logon, u"0005"_s, u"CINCO"_s);
        QVERIFY(saida.load());
        QCOMPARE(WindowDriver(&saida).label(TFormSaida::Names::guestOrPlate), u"ABC1D23"_s);
        // and the coupon printed from there carries it
        QString why;
        const report::Document coupon = report::prepareReport(u"CheckOutCupom_receipt_80mm.fr3"_s,
                                                              saida.couponData(companyRow(*m_logon)), &why);
        QVERIFY2(coupon.texts().contains(u"HÓSPEDE/PLACA: ABC1D23"_s), qPrintable(coupon.texts().join(u" | "_s)));
    }

    // The change follows what is typed, key by key.
    void changeShownAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("troco");
        QTest::newRow("100,00") << u"100,00"_s << u"35,50"_s;
        QTest::newRow("a point becomes the comma") << u"70.5"_s << u"6,00"_s;
        QTest::newRow("exact") << u"64,50"_s << u"0,00"_s;
        QTest::newRow("short") << u"50"_s << u"Faltam 14,50"_s;
        QTest::newRow("letters refused at the key") << u"1a0b0"_s << u"35,50"_s;
    }
    void changeShownAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, troco);
        auto pay = paymentOf5();
        const WindowDriver d(pay.get());
        QCOMPARE(d.label(TFormFecharConta::Names::amount), u"64,50"_s);
        QCOMPARE(d.find<QComboBox>(TFormFecharConta::Names::paymentForm)->currentText(), u"01 DINHEIRO"_s);
        QVERIFY(d.find<QWidget>(TFormFecharConta::Names::cashPanel)->isVisible());
        QCOMPARE(d.label(TFormFecharConta::Names::change), QString());
        d.type(TFormFecharConta::Names::received, typed.left(1));
        QVERIFY2(d.label(TFormFecharConta::Names::change).startsWith(u"Faltam "_s),
                 qPrintable(d.label(TFormFecharConta::Names::change)));
        d.type(TFormFecharConta::Names::received, typed.mid(1));
        QCOMPARE(d.label(TFormFecharConta::Names::change), troco);
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // Less than due is refused and writes nothing; 100,00 with Enter closes
    // the stay as before, and the coupon carries what was received and the
    // change, with the plate.
    void cashPaymentWithChange()
    {
        auto pay = paymentOf5();
        const WindowDriver d(pay.get());
        d.type(TFormFecharConta::Names::received, u"50,00"_s);
        d.click(TFormFecharConta::Names::confirm);
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"O valor recebido (50,00) é menor que o total a pagar (64,50). Faltam 14,50.\n"
                             "Confira o valor recebido."_s});
        QVERIFY(pay->isVisible());
        QVERIFY(!pay->closed());
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormFecharConta::Names::received));
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0005'"_s), 1);

        d.retype(TFormFecharConta::Names::received, u"100,00"_s);
        QCOMPARE(d.label(TFormFecharConta::Names::change), u"35,50"_s);
        d.key(TFormFecharConta::Names::received, Qt::Key_Return);
        QVERIFY(pay->closed());
        QVERIFY(!pay->isVisible());
        QCOMPARE(m_record.cdPagto, 1);
        QCOMPARE(m_record.recebido, std::optional<Money>(100_reais));
        QCOMPARE(m_record.troco, std::optional<Money>(35.5_reais));
        // The closing itself is as it was: the amount due, not the amount received.
        const ResultSet fin = m_db->select(u"select valor, historico from financeiro"_s);
        QCOMPARE(fin.rowCount(), 1);
        QCOMPARE(fin.number(0, u"VALOR"_s), 64.5);
        QCOMPARE(fin.text(0, u"HISTORICO"_s), u"N:0012 APTO:0005 01 DINHEIRO"_s);
        const ResultSet room = m_db->select(u"select bloqueado, hospede, limpezadesde from quartos where codigo = '0005'"_s);
        QCOMPARE(room.integer(0, u"BLOQUEADO"_s), 2);
        QVERIFY(room.isNull(0, u"HOSPEDE"_s));
        QVERIFY(!room.isNull(0, u"LIMPEZADESDE"_s));

        // The coupon of the closing, as it was put out.
        QVERIFY(!pay->closingCoupon().isEmpty());
        for (const QString &file : {u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s}) {
            QString why;
            const report::Document coupon = report::prepareReport(file, pay->closingCoupon(), &why);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QVERIFY2(coupon.warnings.isEmpty(), qPrintable(coupon.warnings.join(u"; "_s)));
            const QString texts = coupon.texts().join(u'\n');
            for (const QString &expected : {u"HÓSPEDE/PLACA: ABC1D23"_s, u"AGUA MINERAL"_s, u"64,50"_s, u"RECEBIDO"_s,
                                            u"100,00"_s, u"TROCO"_s, u"35,50"_s, u"CONTROLE: 12"_s})
                QVERIFY2(texts.contains(expected), qPrintable(expected + u" not in:\n"_s + texts));
        }
    }

    // A card hides the cash entry, forgets what was typed in it, and closes
    // without asking for it; nothing extra is put out.
    void nonCashHidesTheAmountReceived()
    {
        auto pay = paymentOf5();
        const WindowDriver d(pay.get());
        auto *combo = d.find<QComboBox>(TFormFecharConta::Names::paymentForm);
        d.type(TFormFecharConta::Names::received, u"10"_s);
        combo->setCurrentIndex(1);
        QCOMPARE(combo->currentText(), u"02 CARTAO"_s);
        QVERIFY(!d.find<QWidget>(TFormFecharConta::Names::cashPanel)->isVisible());
        QCOMPARE(d.text(TFormFecharConta::Names::received), QString());
        d.click(TFormFecharConta::Names::confirm);
        QVERIFY(m_prompts->messages().isEmpty());
        QVERIFY(pay->closed());
        QCOMPARE(m_record.cdPagto, 2);
        QVERIFY(!m_record.recebido);
        QVERIFY(!m_record.troco);
        QVERIFY(pay->closingCoupon().isEmpty());
        QCOMPARE(count(u"select count(*) from financeiro"_s), 1);

        // Typed by hand, a cash form's text brings the entry back.
        auto again = paymentOf5();
        const WindowDriver d2(again.get());
        auto *combo2 = d2.find<QComboBox>(TFormFecharConta::Names::paymentForm);
        combo2->setCurrentIndex(1);
        QVERIFY(!d2.find<QWidget>(TFormFecharConta::Names::cashPanel)->isVisible());
        combo2->setEditText(u"01 DINHEIRO"_s);
        QVERIFY(d2.find<QWidget>(TFormFecharConta::Names::cashPanel)->isVisible());
    }

    // By keyboard: Enter on a cash form's box goes on to the amount received
    // (nothing is closed yet), and Enter there confirms; Enter on a card's
    // box confirms at once.
    void enterOnTheBoxAsksTheAmountForCash()
    {
        auto pay = paymentOf5();
        const WindowDriver d(pay.get());
        auto *combo = d.find<QComboBox>(TFormFecharConta::Names::paymentForm);
        QCOMPARE(QApplication::focusWidget(), combo);
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(!pay->closed());
        QCOMPARE(count(u"select count(*) from financeiro"_s), 0);
        QCOMPARE(QApplication::focusWidget(), d.find<QLineEdit>(TFormFecharConta::Names::received));
        QTest::keyClicks(QApplication::focusWidget(), u"100,00"_s);
        QCOMPARE(d.label(TFormFecharConta::Names::change), u"35,50"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(pay->closed());
        QCOMPARE(m_record.troco, std::optional<Money>(35.5_reais));

        auto card = paymentOf5();
        const WindowDriver d2(card.get());
        auto *combo2 = d2.find<QComboBox>(TFormFecharConta::Names::paymentForm);
        combo2->setCurrentIndex(1);
        QTest::keyClick(combo2, Qt::Key_Return);
        QVERIFY(card->closed());
        QCOMPARE(m_record.cdPagto, 2);
    }

    // With the program's style, the payment-form list opens attached under
    // its box, as wide as it, not over it nor in a corner of the screen.
    void paymentListOpensBelowItsBox()
    {
        QVERIFY(applyStyle(*qApp));
        auto pay = paymentOf5();
        const WindowDriver d(pay.get());
        auto *combo = d.find<QComboBox>(TFormFecharConta::Names::paymentForm);
        combo->showPopup();
        QWidget *popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect list = popup->geometry();
        const QPoint under = combo->mapToGlobal(QPoint(0, combo->height()));
        QVERIFY2(qAbs(list.top() - under.y()) <= 3 && qAbs(list.left() - under.x()) <= 3,
                 qPrintable(u"list at %1,%2; box bottom-left at %3,%4"_s.arg(list.left()).arg(list.top())
                                .arg(under.x()).arg(under.y())));
        QVERIFY(qAbs(list.width() - combo->width()) <= 3);
        combo->hidePopup();
        QTRY_VERIFY(!popup->isVisible());
    }
};

QTEST_MAIN(TestGuestPayment)
#include "test_guestpayment.moc"
