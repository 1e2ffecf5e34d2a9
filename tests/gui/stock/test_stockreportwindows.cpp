// The stock balance and stock card windows on a real database (embedded
// and through the server), driven by object name: their shape and keyboard
// order, the card's messages, the preview reached through the prompt seam
// with the page the engine made of the rows, and the ribbon commands.
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/formlcpro.h"
#include "gui/stock/formestbalanco.h"
#include "gui/stock/formestficha.h"
#include "report/output.h"
#include "report/preview.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// Flattens one band of the page into a single list, taking the text of every item `itemsOfBand`
// returns, in that order. The tests index into this list, so each band's cells sit next to each
// other. In the balance's masterData, for example, every product takes seven consecutive entries.
QStringList textsOf(const report::Document &doc, const QString &band)
{
    QStringList out;
    for (const report::PageItem &it : doc.itemsOfBand(band))
        out.append(it.text);
    return out;
}

// Returns the object name of the widget that has the application focus, or an empty string when
// none does, so it can be compared directly with the `Names` constants.
QString focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Presses Tab on whatever holds the focus and tells where it went.
QString tabFrom()
{
    // The key goes to the current focus widget, so the window's own tab order, not the test,
    // decides where the focus lands.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return focused();
}

} // namespace

// Each test builds its window on a fresh logon fixture prepared by `init`, and registers scripts
// for the windows it expects on `m_prompts`. It then checks what the prompts recorded and what the
// previews held.
class TestStockReportWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Borrowed from the fixture. It is only meaningful between `init` and `cleanup`.
    Database *m_db = nullptr;
    // Recreated for every test. `expectPreview` registers its window scripts here, and the message
    // checks read what it recorded.
    std::unique_ptr<PromptAnswers> m_prompts;
    QList<report::Document> m_previews; // what every preview shown held

    // Adds a product with the unit fixed to `'UN'`. `classe` is a `QVariant` so that a null
    // `QVariant` leaves the product without a group, as for TOALHA.
    void product(int id, int codigo, const QString &nome, const QVariant &classe, double valor, double estgeral)
    {
        m_db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, UNIDADE, ESTGERAL) "
                   "values (:id, :codigo, :nome, :classe, :valor, 'UN', :estgeral)"_s,
                   {{"id", id}, {"codigo", codigo}, {"nome", nome}, {"classe", classe}, {"valor", valor},
                    {"estgeral", estgeral}});
    }
    // Adds one stock movement. `codigo` is text here, and `cardPreview` relies on the value "12"
    // matching the product whose integer `CODIGO` is 12.
    void line(int id, const QString &codigo, const QDate &data, const QString &historico, double entrada,
              double saida)
    {
        m_db->exec(u"insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                   "values (:id, :codigo, :data, :historico, :entrada, :saida)"_s,
                   {{"id", id}, {"codigo", codigo}, {"data", data}, {"historico", historico},
                    {"entrada", entrada}, {"saida", saida}});
    }

    // The next preview is read and closed.
    void expectPreview()
    {
        // The script runs when the preview window is executed and keeps a copy of its document.
        // `QVERIFY` inside the lambda only leaves the lambda, so a failed cast fails the test and
        // no document is kept.
        m_prompts->window(report::PreviewWindow::Names::window, [this](WindowDriver &d) {
            auto *p = qobject_cast<report::PreviewWindow *>(d.window());
            QVERIFY(p);
            m_previews.append(p->document());
        });
    }

private slots:
    // Every test function runs once for each row `ModeDatabases::addRows` adds.
    void initTestCase_data() { ModeDatabases::addRows(); }
    void initTestCase()
    {
        // Report templates are read from the reports folder under `VELLAMAR_SOURCE_DIR`; with that
        // variable unset the path becomes "/reports".
        report::setTemplateFolder(qEnvironmentVariable("VELLAMAR_SOURCE_DIR") + u"/reports"_s);
    }
    void init()
    {
        // `m_db` is taken from the fixture on the next line, so the macro must have filled `m_fx`
        // by then.
        VELLAMAR_LOGON_FIXTURE(m_fx);
        m_db = m_fx->db.get();
        m_prompts = std::make_unique<PromptAnswers>();
        m_previews.clear();
        // The company row feeds the report page header. `balancePreview` finds the city and state
        // there joined as "UBATUBA - SP".
        m_db->exec(u"update EMPRESA set EMPRESA = 'POUSADA MAR AZUL', CIDADE = 'UBATUBA', ESTADO = 'SP'"_s);
        // Group 1 is the `CLASSE` given to every product here except TOALHA.
        m_db->exec(u"insert into TIPOS (ID, CODIGO, NOME) values (1, 1, 'BEBIDAS')"_s);
        // Stock value is stock times price: AGUA 48 × 4,50 = 216,00, REFRIGERANTE 2,26 × 7,00 =
        // 15,82, TOALHA 3 × 12,00 = 36,00 and ESGOTADO 0 × 9,90 = 0. Together they make the grand
        // total 267,82 checked in `balancePreview`.
        product(1, 1, u"AGUA"_s, 1, 4.5, 48.0);
        product(2, 12, u"REFRIGERANTE"_s, 1, 7.0, 2.26);
        product(3, 3, u"TOALHA"_s, QVariant(), 12.0, 3.0);
        product(4, 4, u"ESGOTADO"_s, 1, 9.9, 0.0);
        // Short of stock: TOALHA (3 of 5) and REFRIGERANTE (2.26 of 6); AGUA has enough.
        m_db->exec(u"update PRODUTOS set MINIMO = case CODIGO when 3 then 5 when 12 then 6 when 1 then 10 end"_s);
    }
    void cleanup()
    {
        // The answers are dropped before the fixture, which owns the database `m_db` points to.
        m_prompts.reset();
        m_fx.reset();
    }

    // Checks the balance window's texts, that withStock is the default choice, the tab order, and
    // that closing it runs no prompt window.
    void balanceShape()
    {
        auto w = shownWindow<TformEstBalanco>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Posição atual do Estoque"_s);
        QCOMPARE(d.find<QWidget>(TformEstBalanco::Names::filter)->property("title").toString(),
                 u"Filtro do Estoque"_s);
        QCOMPARE(d.find<QRadioButton>(TformEstBalanco::Names::withStock)->text(), u"Somente com Estoque"_s);
        QCOMPARE(d.find<QRadioButton>(TformEstBalanco::Names::allProducts)->text(), u"Todos os Produtos"_s);
        QVERIFY(d.find<QRadioButton>(TformEstBalanco::Names::withStock)->isChecked());
        QCOMPARE(d.find<QPushButton>(TformEstBalanco::Names::print)->text(), u"Imprimir"_s);
        QCOMPARE(d.find<QPushButton>(TformEstBalanco::Names::close)->text(), u"Retornar"_s);
        // Keyboard: the choice first, then print, then the way out.
        QCOMPARE(focused(), TformEstBalanco::Names::withStock);
        QCOMPARE(tabFrom(), TformEstBalanco::Names::print);
        QCOMPARE(tabFrom(), TformEstBalanco::Names::close);
        // Closing only hides the window; no preview or other window went through the prompts.
        d.click(TformEstBalanco::Names::close);
        QVERIFY(!w->isVisible());
        QVERIFY(m_prompts->windows().isEmpty());
    }

    // Return on the choice prints, just as the print button does: exactly one preview window is
    // executed.
    void balanceEnterPrints()
    {
        auto w = shownWindow<TformEstBalanco>(m_fx->logon);
        const WindowDriver d(w.get());
        expectPreview();
        d.key(TformEstBalanco::Names::withStock, Qt::Key_Return);
        QCOMPARE(m_prompts->windows(), QStringList{report::PreviewWindow::Names::window});
    }

    // Each row names the radio button to click, the product names in the order the report lists
    // them, and the grand total.
    void balancePreview_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("grandTotal");
        // Three products with stock above zero: 36,00 + 216,00 + 15,82 = 267,82.
        QTest::newRow("Somente com Estoque") << QString(TformEstBalanco::Names::withStock)
                                             << QStringList{u"TOALHA"_s, u"AGUA"_s, u"REFRIGERANTE"_s} << u"267,82"_s;
        // Same total as the first row, because ESGOTADO adds 0 × 9,90.
        QTest::newRow("Todos os Produtos") << QString(TformEstBalanco::Names::allProducts)
                                           << QStringList{u"TOALHA"_s, u"AGUA"_s, u"REFRIGERANTE"_s, u"ESGOTADO"_s}
                                           << u"267,82"_s;
        // Below minimum are TOALHA (3 of 5) and REFRIGERANTE (2,26 of 6): 36,00 + 15,82 = 51,82.
        // AGUA has 48 against a minimum of 10.
        QTest::newRow("Abaixo do Mínimo") << QString(TformEstBalanco::Names::belowMinimum)
                                          << QStringList{u"TOALHA"_s, u"REFRIGERANTE"_s} << u"51,82"_s;
    }
    // Picks the choice, prints, and inspects the single page the engine built from the rows.
    void balancePreview()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, products);
        QFETCH(QString, grandTotal);
        auto w = shownWindow<TformEstBalanco>(m_fx->logon);
        const WindowDriver d(w.get());
        d.click(choice);
        expectPreview();
        d.click(TformEstBalanco::Names::print);
        QCOMPARE(m_prompts->windows(), QStringList{report::PreviewWindow::Names::window});
        QCOMPARE(m_prompts->messages(), QStringList());
        QCOMPARE(m_previews.size(), 1);
        const report::Document &doc = m_previews.first();
        QCOMPARE(doc.pages.size(), 1);
        // Any engine warnings are joined into the failure message so they show in the test log.
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        QVERIFY(header.contains(u"Posição atual do Estoque"_s));
        QVERIFY(header.contains(u"POUSADA MAR AZUL"_s));
        QVERIFY(header.contains(u"UBATUBA - SP"_s));
        // The product without a group first, under an empty group name.
        const QStringList gh = textsOf(doc, u"groupHeader"_s);
        // `gh` is flat, so index 8 is the first text of the second header: each header contributes
        // eight texts, and the first header is TOALHA's empty group name.
        QCOMPARE(doc.bandCount(u"groupHeader"_s), 2);
        QCOMPARE(gh.at(0), QString());
        QCOMPARE(gh.at(8), u"BEBIDAS"_s);
        const QStringList master = textsOf(doc, u"masterData"_s);
        QStringList names;
        // Each product row has seven cells (code, name, unit, minimum, stock, price, total), so
        // the name sits at index 1 of every group of seven.
        for (int i = 1; i < master.size(); i += 7)
            names.append(master.at(i));
        QCOMPARE(names, products);
        // The code cell comes just before the name, hence `at - 1`. The minimum 6 prints as "6,0",
        // stock 2,26 rounds to "2,3", and the total is 2,26 × 7,00 = "15,82".
        const int at = master.indexOf(u"REFRIGERANTE"_s);
        QCOMPARE(master.mid(at - 1, 7),
                 QStringList({u"12"_s, u"REFRIGERANTE"_s, u"UN"_s, u"6,0"_s, u"2,3"_s, u"7,00"_s, u"15,82"_s}));
        QCOMPARE(textsOf(doc, u"summary"_s), QStringList({u"TOTAL GERAL"_s, grandTotal}));
        QVERIFY(w->isVisible()); // printing leaves the window open
    }

    // Checks the card's defaults: a name label that starts empty and a period from 30 days ago up
    // to today, both with a calendar popup, followed by the focus order.
    void cardShape()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Ficha de movimento do produto"_s);
        QCOMPARE(d.find<QLineEdit>(TformEstFicha::Names::productCode)->toolTip(), u"Codigo do Produto"_s);
        QCOMPARE(d.label(TformEstFicha::Names::productName), QString());
        const QDate today = QDate::currentDate();
        QCOMPARE(d.find<QDateEdit>(TformEstFicha::Names::periodFrom)->date(), today.addDays(-30));
        QCOMPARE(d.find<QDateEdit>(TformEstFicha::Names::periodTo)->date(), today);
        QVERIFY(d.find<QDateEdit>(TformEstFicha::Names::periodFrom)->calendarPopup());
        QVERIFY(d.find<QDateEdit>(TformEstFicha::Names::periodTo)->calendarPopup());
        QVERIFY(d.find<QPushButton>(TformEstFicha::Names::productLookUp)->isEnabled());
        // First focus on the code; Tab goes code, period, print, leave.
        QCOMPARE(focused(), TformEstFicha::Names::productCode);
        // A known code is typed before tabbing, so leaving the field raises no message and the
        // focus moves on.
        d.type(TformEstFicha::Names::productCode, u"12"_s);
        QCOMPARE(tabFrom(), TformEstFicha::Names::periodFrom);
        QCOMPARE(tabFrom(), TformEstFicha::Names::periodTo);
        QCOMPARE(tabFrom(), TformEstFicha::Names::print);
        QCOMPARE(tabFrom(), TformEstFicha::Names::close);
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    // Each row gives the typed text, the code shown after leaving the field, the product name, the
    // expected message and where Tab lands. "0012" shows as "12", "abc" as "ABC", and an unknown
    // code keeps the focus in the code field with a warning. An empty field moves on quietly.
    void cardCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString periodFrom = TformEstFicha::Names::periodFrom;
        const QString productCode = TformEstFicha::Names::productCode;
        QTest::newRow("code") << u"12"_s << u"12"_s << u"REFRIGERANTE"_s << QString() << periodFrom;
        QTest::newRow("leading zeros") << u"0012"_s << u"12"_s << u"REFRIGERANTE"_s << QString() << periodFrom;
        QTest::newRow("unknown") << u"999"_s << u"999"_s << QString() << u"        Produto Nao Localizado          "_s
                                 << productCode;
        QTest::newRow("letters") << u"abc"_s << u"ABC"_s << QString() << u"        Produto Nao Localizado          "_s
                                 << productCode;
        QTest::newRow("empty") << QString() << QString() << QString() << QString() << periodFrom;
    }
    void cardCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, nome);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.type(TformEstFicha::Names::productCode, typed);
        QCOMPARE(tabFrom(), focus);
        // No message is expected when the row has none; otherwise exactly that one, under the
        // title "ATENÇÃO".
        QCOMPARE(m_prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(m_prompts->asked().first().title, u"ATENÇÃO"_s);
        QCOMPARE(d.text(TformEstFicha::Names::productCode), shown);
        QCOMPARE(d.label(TformEstFicha::Names::productName), nome);
    }

    // Leaving the window with an unknown code in the field says nothing.
    void cardLeaveWithUnknownCode()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.type(TformEstFicha::Names::productCode, u"999"_s);
        // Closing with "999" still in the field runs no lookup warning.
        d.click(TformEstFicha::Names::close);
        QVERIFY(!w->isVisible());
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    // Return in the code field looks the product up and moves the focus the way Tab does.
    void cardEnterLooksUp()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.type(TformEstFicha::Names::productCode, u"1"_s);
        d.key(TformEstFicha::Names::productCode, Qt::Key_Return);
        QCOMPARE(d.label(TformEstFicha::Names::productName), u"AGUA"_s);
        QCOMPARE(focused(), TformEstFicha::Names::periodFrom);
        QVERIFY(m_prompts->windows().isEmpty()); // Enter never prints
    }

    // Printing with no code warns, puts the focus back on the code field and opens no preview.
    void cardWithoutCode()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.click(TformEstFicha::Names::print);
        QCOMPARE(m_prompts->messages(), QStringList{u"  Favor informar um codigo! "_s});
        QCOMPARE(m_prompts->asked().first().title, u"ATENÇÃO"_s);
        QVERIFY(m_prompts->windows().isEmpty());
        QCOMPARE(focused(), TformEstFicha::Names::productCode);
    }

    void cardPreview()
    {
        const QDate today = QDate::currentDate();
        line(1, u"12"_s, today.addDays(-31), u"FORA DO PERIODO"_s, 100, 0);
        line(2, u"12"_s, today.addDays(-30), u"Estoque Inicial"_s, 10, 0);
        line(3, u"12"_s, today, u"VENDA NOTA 7"_s, 0, 2.5);
        line(4, u"1"_s, today, u"OUTRO PRODUTO"_s, 1, 1);
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        // Print is clicked without leaving the field first.
        d.type(TformEstFicha::Names::productCode, u"0012"_s);
        expectPreview();
        d.click(TformEstFicha::Names::print);
        QCOMPARE(m_prompts->messages(), QStringList());
        QCOMPARE(m_prompts->windows(), QStringList{report::PreviewWindow::Names::window});
        QCOMPARE(m_previews.size(), 1);
        const report::Document &doc = m_previews.first();
        QVERIFY2(doc.warnings.isEmpty(), qPrintable(doc.warnings.join(u"; "_s)));
        const QStringList header = textsOf(doc, u"pageHeader"_s);
        for (const QString &t : {u"Ficha de Produto"_s, u"12"_s, u"REFRIGERANTE"_s, u"POUSADA MAR AZUL"_s})
            QVERIFY2(header.contains(t), qPrintable(t));
        // Each movement row has four cells: the date as dd/MM/yyyy, the history, the quantity in
        // and the quantity out.
        const QString fmt = u"dd/MM/yyyy"_s;
        QCOMPARE(textsOf(doc, u"masterData"_s),
                 QStringList({today.addDays(-30).toString(fmt), u"Estoque Inicial"_s, u"10"_s, u"0"_s,
                              today.toString(fmt), u"VENDA NOTA 7"_s, u"0"_s, u"2,5"_s}));
        // The period totals sum the two kept lines (10 in, 2,5 out). "ESTOQUE ATUAL" shows the
        // product's `ESTGERAL` of 2,26, not 10 − 2,5.
        QCOMPARE(textsOf(doc, u"summary"_s),
                 QStringList({u"TOTAL DO PERIODO"_s, u"10"_s, u"2,5"_s, u"ESTOQUE ATUAL"_s, u"2,26"_s}));
        QVERIFY(w->isVisible());
    }

    // `setText` skips the typing path, so no lookup warning comes up. Printing still makes a
    // preview, with no rows and zero totals; only the first three summary texts are checked.
    void cardPreviewOfNoProduct()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.find<QLineEdit>(TformEstFicha::Names::productCode)->setText(u"999"_s);
        expectPreview();
        d.click(TformEstFicha::Names::print);
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_previews.first().bandCount(u"masterData"_s), 0);
        QCOMPARE(textsOf(m_previews.first(), u"summary"_s).mid(0, 3),
                 QStringList({u"TOTAL DO PERIODO"_s, u"0"_s, u"0"_s}));
    }

    // A period starting tomorrow and ending today is refused with a message mentioning
    // "posterior". No preview opens, and the focus goes to the start date.
    void cardPeriodBackwards()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.type(TformEstFicha::Names::productCode, u"12"_s);
        d.find<QDateEdit>(TformEstFicha::Names::periodFrom)->setDate(QDate::currentDate().addDays(1));
        d.click(TformEstFicha::Names::print);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().contains(u"posterior"_s));
        QVERIFY(m_prompts->windows().isEmpty());
        QCOMPARE(focused(), TformEstFicha::Names::periodFrom);
    }

    // The lookup window's script types "toa" in the search entry and presses Escape. The code
    // field then holds 3, but the name is only filled once the field is left.
    void cardLookUp()
    {
        auto w = shownWindow<TformEstFicha>(m_fx->logon);
        const WindowDriver d(w.get());
        d.type(TformEstFicha::Names::productCode, u"12"_s);
        QCOMPARE(tabFrom(), TformEstFicha::Names::periodFrom);
        QCOMPARE(d.label(TformEstFicha::Names::productName), u"REFRIGERANTE"_s);
        // The operator finds TOALHA (code 3) by name and leaves the list on it.
        m_prompts->window(TFormLcPro::Names::window, [](WindowDriver &l) {
            QTest::keyClicks(l.find<QLineEdit>(SearchPanel::Names::entry), u"toa"_s);
            QTest::keyClick(l.find<QLineEdit>(SearchPanel::Names::entry), Qt::Key_Escape);
        });
        d.click(TformEstFicha::Names::productLookUp);
        QCOMPARE(m_prompts->windows(), QStringList{TFormLcPro::Names::window});
        QCOMPARE(d.text(TformEstFicha::Names::productCode), u"3"_s);
        QCOMPARE(d.label(TformEstFicha::Names::productName), QString()); // until the field is left
        QCOMPARE(w->focusWidget(), d.find<QLineEdit>(TformEstFicha::Names::productCode));
        // Reactivating the card window must hand the focus back to the code field.
        QVERIFY(showActive(w.get())); // back from the look-up
        QCOMPARE(focused(), TformEstFicha::Names::productCode);
        QCOMPARE(tabFrom(), TformEstFicha::Names::periodFrom);
        QCOMPARE(d.label(TformEstFicha::Names::productName), u"TOALHA"_s);
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    // Each row gives a ribbon command, the window it opens, and the button its script clicks to
    // close that window.
    void ribbonCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("close");
        QTest::newRow("Relatório Estoque Atual")
            << QString(TFormPrincipal::Names::stockBalanceCommand) << QString(TformEstBalanco::Names::window)
            << QString(TformEstBalanco::Names::close);
        QTest::newRow("Ficha do Produto")
            << QString(TFormPrincipal::Names::stockCardCommand) << QString(TformEstFicha::Names::window)
            << QString(TformEstFicha::Names::close);
    }
    // The command must exist and be enabled for the operator set in the session. The script
    // registered for its window has to have run by the time the click returns.
    void ribbonCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, close);
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        QToolButton *b = principal.command(command);
        QVERIFY(b);
        QVERIFY(principal.commandAvailable(command));
        QVERIFY(b->isEnabled());
        // `close` is captured by reference; this works because the script runs inside
        // `b->click()`, which `pendingScripts` being 0 right after confirms.
        m_prompts->window(window, [&close](WindowDriver &d) { d.click(close); });
        b->click();
        QCOMPARE(m_prompts->windows(), QStringList{window});
        QCOMPARE(m_prompts->pendingScripts(window), 0);
    }
};

QTEST_MAIN(TestStockReportWindows)
#include "test_stockreportwindows.moc"
