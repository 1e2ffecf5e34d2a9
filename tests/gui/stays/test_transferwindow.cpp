// Moving a stay from the check-out window, offscreen on a real database
// (embedded and server rows): F6 or the button opens "Trocar Apartamento"
// over the check-out, the free rooms are listed with the first focus, a
// typed code picks a room and the comparison follows it, confirming moves
// the stay and closes the check-out; a room taken on another workstation
// before confirming is refused with nothing written; with no free room the
// operator is told instead of getting an empty list.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/stays/roomstate.h"
#include "gui/stays/formsaida.h"
#include "gui/stays/formtrocaapto.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestTransferWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;
    QDateTime m_since;

    int count(const QString &sql) { return variantInt(m_db->scalar(sql)); }

    // The entry moment as the comparison gives it: the time, with the date
    // in front when the stay began on another day.
    QString entradaShown(const QDateTime &now) const
    {
        const QString hora = m_since.time().toString(u"HH:mm"_s);
        return m_since.date() == now.date() ? hora : m_since.date().toString(u"dd/MM/yy"_s) + u" "_s + hora;
    }

    static QStringList codes(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->data(Qt::UserRole).toString();
        return out;
    }

    std::unique_ptr<TFormSaida> checkOut()
    {
        auto w = std::make_unique<TFormSaida>(m_fx->logon, u"0003"_s, u"TRES"_s);
        if (!w->load())
            return {};
        showActive(w.get());
        return w;
    }

private slots:
    void initTestCase_data() { ModeDatabases::addRows(); }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        session().operatorName = u"MARIA"_s;
        m_db->exec(u"update empresa set impressora = 'Nao Imprimir', tipotaxa = 1, toleranca = 0"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (1, 'SUITE', 40, 10)"_s);
        m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (2, 'LUXO', 55, 15)"_s);
        const QDateTime now = QDateTime::currentDateTime().addSecs(-3600);
        m_since = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado, iniciadata, iniciahora, nota) "
                   "values ('0003', 'TRES', 1, 1, :d, :h, 31)"_s,
                   {{"d", m_since.date()}, {"h", m_since.time()}});
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0005', 'CINCO', 1, 0)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0007', 'SETE', 2, 0)"_s);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0008', 'OITO', 2, 2)"_s);
        m_db->exec(u"insert into consumo (id, quarto, codigo, quant, valor, nome) "
                   "values (1, '0003', '7', 2, 3.5, 'CERVEJA LATA')"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    // By keyboard (F6, a typed code, Enter) or by mouse (the button, a
    // click on the row, "Confirmar Troca").
    void transferFromTheCheckOut_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("F6, typed code, Enter") << true;
        QTest::newRow("button, chosen row, Confirmar Troca") << false;
    }
    void transferFromTheCheckOut()
    {
        QFETCH(bool, keyboard);
        auto w = checkOut();
        QVERIFY(w);
        const WindowDriver d(w.get());
        QCOMPARE(d.find<QPushButton>(TFormSaida::Names::transfer)->text(), u"F6-Trocar Apartamento"_s);

        QString comparison;
        QStringList listed;
        bool listHadFocus = false;
        m_prompts->window(TFormTrocaApto::Names::window, [&](WindowDriver &t) {
            QCOMPARE(t.window()->windowTitle(), u"Trocar Apartamento"_s);
            auto *list = t.find<QListWidget>(TFormTrocaApto::Names::rooms);
            listed = codes(list);
            listHadFocus = t.window()->focusWidget() == list;
            if (keyboard) {
                QTest::keyClicks(list, u"7"_s);
            } else {
                list->setCurrentRow(int(listed.indexOf(u"0007"_s)));
            }
            QCOMPARE(list->currentItem()->data(Qt::UserRole).toString(), u"0007"_s);
            comparison = t.label(TFormTrocaApto::Names::comparison);
            if (keyboard)
                QTest::keyClick(list, Qt::Key_Return);
            else
                t.press(TFormTrocaApto::Names::confirm);
        });
        if (keyboard) {
            // A shortcut clicks its button a moment later, as a mouse would.
            QTest::keyClick(w->windowHandle(), Qt::Key_F6);
            QTRY_VERIFY_WITH_TIMEOUT(!m_prompts->messages().isEmpty(), 5000);
        } else {
            d.press(TFormSaida::Names::transfer);
        }

        QCOMPARE(m_prompts->windows(), QStringList{TFormTrocaApto::Names::window});
        QCOMPARE(listed, (QStringList{u"0005"_s, u"0007"_s}));
        QVERIFY(listHadFocus);
        QVERIFY2(comparison.contains(u"Até agora no 0003 (SUITE): R$ "_s), qPrintable(comparison));
        QVERIFY2(comparison.contains(u"No 0007 (LUXO), desde a entrada: R$ "_s), qPrintable(comparison));
        QVERIFY2(comparison.contains(u"A cobrança passa a usar a categoria do apartamento 0007 desde a entrada (%1)."_s
                                         .arg(entradaShown(QDateTime::currentDateTime()))),
                 qPrintable(comparison));
        QCOMPARE(m_prompts->messages(), QStringList{u"Estadia transferida do apartamento 0003 para o 0007."_s});
        // The check-out window is done: the stay is another room's now.
        QCOMPARE(w->result(), int(QDialog::Accepted));

        const ResultSet to = m_db->select(u"select * from quartos where codigo = '0007'"_s);
        QCOMPARE(to.integer(0, u"BLOQUEADO"_s), int(stays::Ocupado));
        QCOMPARE(to.integer(0, u"NOTA"_s), 31);
        QCOMPARE(to.value(0, u"INICIADATA"_s).toDate(), m_since.date());
        QCOMPARE(to.value(0, u"INICIAHORA"_s).toTime(), m_since.time());
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0003'"_s), int(stays::Limpeza));
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0007' and id = 1"_s), 1);
        QCOMPARE(count(u"select count(*) from historico where acao = 'TROCA APTO 0003 -> 0007'"_s), 1);
    }

    // The comparison's amounts: an hour of a 2-hour minimum costs each
    // category's minimum, plus the 7,00 consumed, in both.
    void comparisonShowsBothTotals()
    {
        TFormTrocaApto t(m_fx->logon, u"0003"_s);
        QVERIFY(t.load(m_since.addSecs(3600)));
        const WindowDriver d(&t);
        auto *list = d.find<QListWidget>(TFormTrocaApto::Names::rooms);
        list->setCurrentRow(1);
        QCOMPARE(d.label(TFormTrocaApto::Names::comparison),
                 u"Até agora no 0003 (SUITE): R$ 47,00\nNo 0007 (LUXO), desde a entrada: R$ 62,00\n"
                 "(o consumo de R$ 7,00 está nos dois totais)\n"
                 "A cobrança passa a usar a categoria do apartamento 0007 desde a entrada (%1)."_s
                     .arg(entradaShown(m_since.addSecs(3600))));
        // Arrows move the choice and the comparison with it.
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(d.label(TFormTrocaApto::Names::comparison)
                    .contains(u"No 0005 (SUITE), desde a entrada: R$ 47,00"_s));
    }

    // A typed code picks its room, with or without the leading zeros; a
    // key that makes no code starts a new one; the arrows start afresh.
    // Esc returns without writing.
    void typedCodesAndEscape()
    {
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('0012', 'DOZE', 2, 0)"_s);
        TFormTrocaApto t(m_fx->logon, u"0003"_s);
        QVERIFY(t.load());
        QVERIFY(showActive(&t));
        const WindowDriver d(&t);
        auto *list = d.find<QListWidget>(TFormTrocaApto::Names::rooms);
        QCOMPARE(codes(list), (QStringList{u"0005"_s, u"0007"_s, u"0012"_s}));
        const auto current = [list] { return list->currentItem()->data(Qt::UserRole).toString(); };
        QTest::keyClicks(list, u"7"_s);
        QCOMPARE(current(), u"0007"_s);
        QTest::keyClicks(list, u"5"_s); // "75": no such room, so "5"
        QCOMPARE(current(), u"0005"_s);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClicks(list, u"0012"_s);
        QCOMPARE(current(), u"0012"_s);
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClicks(list, u"07"_s);
        QCOMPARE(current(), u"0007"_s);
        QVERIFY(d.label(TFormTrocaApto::Names::comparison).contains(u"No 0007 (LUXO)"_s));
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(t.result(), int(QDialog::Rejected));
        QVERIFY(!t.isVisible());
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0003'"_s), int(stays::Ocupado));
        QCOMPARE(count(u"select count(*) from historico where acao starting with 'TROCA'"_s), 0);
    }

    // Another workstation checks in the chosen room before the operator
    // confirms: told why, nothing written, the list no longer offers it;
    // "Retornar" leaves the check-out open.
    void targetTakenBeforeConfirming()
    {
        auto w = checkOut();
        QVERIFY(w);
        QStringList after;
        m_prompts->window(TFormTrocaApto::Names::window, [&](WindowDriver &t) {
            auto *list = t.find<QListWidget>(TFormTrocaApto::Names::rooms);
            list->setCurrentRow(int(codes(list).indexOf(u"0007"_s)));
            auto other = secondConnection(*m_db);
            Database &otherLogon = *other;
            QCOMPARE(stays::checkIn(otherLogon, u"0007"_s, QDate::currentDate(), QTime(9, 0)).outcome,
                     stays::CheckInResult::Done);
            t.press(TFormTrocaApto::Names::confirm);
            after = codes(list);
            QVERIFY(t.window()->isVisible());
            t.press(TFormTrocaApto::Names::close);
        });
        WindowDriver(w.get()).press(TFormSaida::Names::transfer);
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"O apartamento 0007 já está OCUPADO (alterado por outro terminal). A troca não foi "
                             "feita; nada foi gravado. Escolha outro apartamento."_s});
        QCOMPARE(after, QStringList{u"0005"_s});
        QVERIFY(w->isVisible());
        QCOMPARE(count(u"select bloqueado from quartos where codigo = '0003'"_s), int(stays::Ocupado));
        QCOMPARE(count(u"select nota from quartos where codigo = '0003'"_s), 31);
        QCOMPARE(count(u"select count(*) from consumo where quarto = '0003'"_s), 1);
        QCOMPARE(count(u"select count(*) from historico where acao starting with 'TROCA'"_s), 0);
    }

    // No free room: said at once, no empty list.
    void noFreeRoomIsTold()
    {
        m_db->exec(u"update quartos set bloqueado = 3 where codigo in ('0005', '0007')"_s);
        auto w = checkOut();
        QVERIFY(w);
        QTest::keyClick(w->windowHandle(), Qt::Key_F6);
        QTRY_VERIFY_WITH_TIMEOUT(!m_prompts->messages().isEmpty(), 5000);
        QCOMPARE(m_prompts->windows(), QStringList());
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"Não há apartamento livre para onde trocar a estadia do apartamento 0003."_s});
        QVERIFY(w->isVisible());
    }

    // "F6-Trocar Apartamento" is on the Tab road of the check-out buttons.
    void buttonInTheTabOrder()
    {
        auto w = checkOut();
        QVERIFY(w);
        const WindowDriver d(w.get());
        auto *imprimir = d.find<QPushButton>(TFormSaida::Names::printCoupon);
        imprimir->setFocus(Qt::TabFocusReason);
        QTest::keyClick(imprimir, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(d.find<QPushButton>(TFormSaida::Names::transfer)));
    }
};

QTEST_MAIN(TestTransferWindow)
#include "test_transferwindow.moc"
