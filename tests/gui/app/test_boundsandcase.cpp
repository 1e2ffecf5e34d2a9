// What the operator types, driven through the real windows offscreen: the
// consumption quantity and the cash amounts take digits and one comma only,
// a number over its bound is told with the focus kept in its field and
// nothing written; upper-case fields and the product look-up raise the
// whole text, so "água" shows "ÁGUA" and finds the products stored so.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "gui/cash/formcaixa.h"
#include "gui/registries/formcategoria.h"
#include "gui/registries/formtipos.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formlcpro.h"
#include "gui/stock/formmovest.h"
#include "support/dbfixture.h"
#include "support/staydata.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestBoundsAndCase : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    std::unique_ptr<PromptAnswers> m_prompts;

    // This row's database (the `server` column), with the products the
    // windows look up.
    void prepare()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        session().operatorName = u"MARIA"_s;
        const QStringList names{u"CERVEJA LATA"_s, u"ÁGUA MINERAL"_s, u"áGUA TÔNICA"_s, u"AGUA DE COCO"_s};
        for (int i = 0; i < names.size(); ++i)
            m_fx->db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL) values (:id, :id, :nome, 3.5, 10)"_s,
                           {{"id", i + 7}, {"nome", names.at(i)}});
    }
    int count(const QString &sql) { return variantInt(m_fx->db->scalar(sql)); }
    // "Incluir Consumo" on an occupied 0005 of this row's database, product
    // 7 typed in and Enter pressed (on to the quantity, all of it selected).
    std::unique_ptr<TFormInsItens2> consumptionAtQuantity()
    {
        prepare();
        m_fx->db->exec(
            u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO, NOTA) values ('0005', 'CINCO', 1, 12)"_s);
        auto w = shownWindow<TFormInsItens2>(m_fx->logon, stayOf(*m_fx->db, u"0005"_s));
        const WindowDriver d(w.get());
        auto *code = d.find<QLineEdit>(TFormInsItens2::Names::productCode);
        code->setFocus();
        QTest::keyClicks(code, u"7"_s);
        QTest::keyClick(code, Qt::Key_Return);
        return w;
    }
    static QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // Types text key by key as the keyboard sends it, accented letters
    // included (QTest::keyClicks takes only ASCII).
    static void typeKeys(QWidget *w, const QString &text)
    {
        for (const QChar c : text) {
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
        }
    }

    static void addModes(const std::function<void(const char *mode, bool server)> &rows)
    {
        for (const bool server : {false, true})
            rows(server ? "server" : "embedded", server);
    }

private slots:
    void initTestCase() { QLocale::setDefault(ptBR()); }
    void init() { m_prompts = std::make_unique<PromptAnswers>(); }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void consumptionQuantity_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told"); // empty: the line is written
        QTest::addColumn<double>("quant");
        const QString over = u"\"Quantidade\" aceita no máximo 9.999. Nada foi gravado."_s;
        addModes([&](const char *mode, bool server) {
            QTest::addRow("%s letters refused at the key", mode) << server << u"a1b,5c"_s << u"1,5"_s << QString() << 1.5;
            QTest::addRow("%s point becomes the comma", mode) << server << u"2.5"_s << u"2,5"_s << QString() << 2.5;
            QTest::addRow("%s a fourth decimal refused", mode) << server << u"1,2345"_s << u"1,234"_s << QString() << 1.234;
            QTest::addRow("%s at the bound", mode) << server << u"9999"_s << u"9999"_s << QString() << 9999.0;
            QTest::addRow("%s a thousandth over", mode) << server << u"9999,001"_s << u"9999,001"_s << over << 0.0;
            QTest::addRow("%s the fault's 99999999999", mode)
                << server << u"99999999999"_s << u"99999999999"_s << over << 0.0;
        });
    }
    void consumptionQuantity()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        QFETCH(double, quant);
        auto w = consumptionAtQuantity();
        const WindowDriver d(w.get());
        auto *quantity = d.find<QLineEdit>(TFormInsItens2::Names::quantity);
        QCOMPARE(d.label(TFormInsItens2::Names::productName), u"CERVEJA LATA"_s);
        QCOMPARE(focused(), TFormInsItens2::Names::quantity);
        QTest::keyClicks(quantity, keys);
        QCOMPARE(quantity->text(), shown);
        QTest::keyClick(quantity, Qt::Key_Return); // on to "Confirmar"
        QCOMPARE(focused(), TFormInsItens2::Names::confirm);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (told.isEmpty()) {
            QCOMPARE(m_prompts->messages(), QStringList());
            QVERIFY(!w->isVisible());
            QCOMPARE(count(u"select count(*) from CONSUMO"_s), 1);
            QCOMPARE(m_fx->db->scalar(u"select QUANT from CONSUMO"_s).toDouble(), quant);
            return;
        }
        QCOMPARE(m_prompts->messages(), QStringList{told});
        QCOMPARE(m_prompts->titles(), QStringList{u"ATENÇÃO"_s});
        QVERIFY(w->isVisible());
        QCOMPARE(focused(), TFormInsItens2::Names::quantity); // corrected where it was typed
        QCOMPARE(quantity->selectedText(), shown);
        QCOMPARE(count(u"select count(*) from CONSUMO"_s), 0);
        // Corrected, it goes through.
        QTest::keyClicks(quantity, u"3"_s);
        QTest::keyClick(quantity, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QCOMPARE(m_fx->db->scalar(u"select QUANT from CONSUMO"_s).toDouble(), 3.0);
    }

    // A minus sign is told, with the way to take a line off, and changes
    // nothing: it never turns into a positive quantity.
    void consumptionMinusIsTold_data()
    {
        QTest::addColumn<bool>("server");
        addModes([](const char *mode, bool server) { QTest::addRow("%s", mode) << server; });
    }
    void consumptionMinusIsTold()
    {
        auto w = consumptionAtQuantity();
        const WindowDriver d(w.get());
        auto *quantity = d.find<QLineEdit>(TFormInsItens2::Names::quantity);
        QCOMPARE(focused(), TFormInsItens2::Names::quantity);
        QTest::keyClick(quantity, Qt::Key_Minus);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().at(0).contains(u"Quantidade negativa não é aceita"_s)
                     && m_prompts->messages().at(0).contains(u"Delete"_s),
                 qPrintable(m_prompts->messages().at(0)));
        QCOMPARE(quantity->text(), u"1"_s);
        QCOMPARE(count(u"select count(*) from CONSUMO"_s), 0);
    }

    void cashAmounts_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told"); // empty: opened or closed
        const QString overOpening = u"\"Abertura com R$\" aceita no máximo 9.999.999,99. Nada foi gravado."_s;
        const QString overCounted = u"\"Contado no Caixa R$\" aceita no máximo 9.999.999,99. Nada foi gravado."_s;
        addModes([&](const char *mode, bool server) {
            QTest::addRow("%s opening at the bound", mode) << server << false << u"9999999,99"_s << u"9999999,99"_s
                                                           << QString();
            QTest::addRow("%s opening a cent over", mode) << server << false << u"10000000"_s << u"10000000"_s
                                                          << overOpening;
            // The third decimal is refused at the key.
            QTest::addRow("%s the fault's opening amount", mode)
                << server << false << u"99999999999999999,999"_s << u"99999999999999999,99"_s << overOpening;
            QTest::addRow("%s counted at the bound", mode) << server << true << u"9999999,99"_s << u"9999999,99"_s
                                                           << QString();
            QTest::addRow("%s counted a cent over", mode) << server << true << u"10000000,00"_s << u"10000000,00"_s
                                                          << overCounted;
        });
    }
    void cashAmounts()
    {
        QFETCH(bool, closing);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        prepare();
        const int opened = closing ? openCash(m_fx->logon, 10_reais, u"MARIA"_s) : 0;
        const qlonglong drawn = m_fx->db->scalar(u"select gen_id(CAIXA, 0) from rdb$database"_s).toLongLong();
        auto w = shownWindow<TFormCaixa>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->closingMode(), closing);
        const QString field = closing ? TFormCaixa::Names::countedAmount : TFormCaixa::Names::openingAmount;
        auto *edit = d.find<QLineEdit>(field);
        QCOMPARE(focused(), field);
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), shown);
        QTest::keyClick(edit, Qt::Key_Return); // on to the button
        QCOMPARE(focused(), TFormCaixa::Names::confirm);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (told.isEmpty()) {
            QCOMPARE(m_prompts->messages(), QStringList());
            QVERIFY(!w->isVisible());
            QCOMPARE(readCashState(m_fx->logon).isOpen(), !closing);
            return;
        }
        QCOMPARE(m_prompts->messages(), QStringList{told});
        QVERIFY(w->isVisible());
        QCOMPARE(focused(), field); // corrected where it was typed
        QCOMPARE(edit->selectedText(), shown);
        // Nothing written: the cash is as it was and no number was drawn.
        QCOMPARE(readCashState(m_fx->logon).numero, opened);
        QCOMPARE(m_fx->db->scalar(u"select gen_id(CAIXA, 0) from rdb$database"_s).toLongLong(), drawn);
        QCOMPARE(count(u"select count(*) from CAIXA where FECHAMENTO is not null"_s), 0);
    }

    // The stock movement's quantity takes no letters either, and its bound
    // is told in its field.
    void stockQuantity_data()
    {
        QTest::addColumn<bool>("server");
        addModes([](const char *mode, bool server) { QTest::addRow("%s", mode) << server; });
    }
    void stockQuantity()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        retype(d.find<QLineEdit>(TFormMovEst::Names::productCode), u"7"_s);
        QTest::keyClick(d.find<QLineEdit>(TFormMovEst::Names::productCode), Qt::Key_Tab);
        QCOMPARE(d.label(TFormMovEst::Names::productName), u"CERVEJA LATA"_s);
        d.find<QLineEdit>(TFormMovEst::Names::kind)->setText(u"0"_s);
        auto *quantity = d.find<QLineEdit>(TFormMovEst::Names::quantity);
        retype(quantity, u"dez 10000"_s);
        QCOMPARE(quantity->text(), u"10000"_s);
        d.click(TFormMovEst::Names::confirm);
        QCOMPARE(m_prompts->messages(), QStringList{u"\"Quantidade\" aceita no máximo 9.999. Nada foi gravado."_s});
        QCOMPARE(focused(), TFormMovEst::Names::quantity);
        QCOMPARE(count(u"select count(*) from ESTFIC"_s), 0);
    }

    // A registry's amount over its bound (a category's rate) is told and
    // the focus goes to that field; nothing is written.
    void registryAmountKeepsFocus_data() { stockQuantity_data(); }
    void registryAmountKeepsFocus()
    {
        prepare();
        auto w = shownWindow<TFormCategoria>(m_fx->logon);
        const WindowDriver d(w.get());
        auto *nome = d.find<QLineEdit>(TFormCategoria::Names::description);
        QTRY_COMPARE(QApplication::focusWidget(), nome);
        QTest::keyClicks(nome, u"suite"_s);
        retype(d.find<QLineEdit>(TFormCategoria::Names::basePrice), u"50"_s);
        retype(d.find<QLineEdit>(TFormCategoria::Names::extraPrice), u"10000000"_s);
        d.press(TFormCategoria::Names::save);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().value(0).endsWith(u"aceita no máximo 9.999.999,99. Nada foi gravado."_s),
                 qPrintable(m_prompts->messages().value(0)));
        QCOMPARE(focused(), TFormCategoria::Names::extraPrice);
        QCOMPARE(count(u"select count(*) from CATEGORIA"_s), 0);
        // At the bound it is written.
        retype(d.find<QLineEdit>(TFormCategoria::Names::extraPrice), u"9999999,99"_s);
        d.press(TFormCategoria::Names::save);
        QCOMPARE(m_prompts->messages().size(), 1);
        QCOMPARE(m_fx->db->scalar(u"select ADCIONAL from CATEGORIA"_s).toDouble(), 9999999.99);
    }

    // "água" typed in the product look-up shows "ÁGUA" and lists the
    // products of that name with or without the accent (and one an earlier
    // version stored as "áGUA").
    void lookUpFindsAccented_data() { stockQuantity_data(); }
    void lookUpFindsAccented()
    {
        prepare();
        auto w = shownWindow<TFormLcPro>(m_fx->logon);
        const WindowDriver d(w.get());
        auto *edit = d.find<QLineEdit>(SearchPanel::Names::entry);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        typeKeys(edit, u"água"_s);
        QCOMPARE(edit->text(), u"ÁGUA"_s);
        auto *grid = d.find<QTableWidget>(SearchPanel::Names::list);
        QStringList listed;
        for (int r = 0; r < grid->rowCount(); ++r)
            listed << grid->item(r, 1)->text();
        QCOMPARE(listed, (QStringList{u"AGUA DE COCO"_s, u"ÁGUA MINERAL"_s, u"áGUA TÔNICA"_s}));
        QTest::keyClick(edit, Qt::Key_Return); // to the list
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return); // chosen
        QCOMPARE(w->resultCode(), u"8"_s);
    }

    // An upper-case field raises the whole text as it is typed, and the
    // name is stored so.
    void upperCaseFieldsRaiseAccents_data() { stockQuantity_data(); }
    void upperCaseFieldsRaiseAccents()
    {
        prepare();
        auto w = shownWindow<TFormTipos>(m_fx->logon);
        const WindowDriver d(w.get());
        auto *nome = d.find<QLineEdit>(TFormTipos::Names::description);
        QTRY_COMPARE(QApplication::focusWidget(), nome);
        typeKeys(nome, u"águas e refrigeração"_s);
        QCOMPARE(nome->text(), u"ÁGUAS E REFRIGERAÇÃO"_s);
        d.press(TFormTipos::Names::save);
        QCOMPARE(m_prompts->messages(), QStringList());
        QCOMPARE(m_fx->db->scalar(u"select NOME from TIPOS"_s).toString(), u"ÁGUAS E REFRIGERAÇÃO"_s);
    }
};

QTEST_MAIN(TestBoundsAndCase)
#include "test_boundsandcase.moc"
