// The stock movement window driven by object name on a real database,
// embedded and through the server: loading a product, choosing the kind,
// posting an entry and an exit with Enter alone, refusals, the reset on
// leaving the code, the look-up and the ribbon command.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/formlcpro.h"
#include "gui/stock/formmovest.h"
#include "support/dbfixture.h"
#include "support/modedatabases.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {
// Compared whole against the prompt list, so the spaces on both sides must match the window's
// message exactly.
const QString NotFound = u"        Produto Nao Localizado          "_s;
}

// Each test builds its own fixture through prepare() and drives TFormMovEst through WindowDriver
// by object name. Keys go to whatever widget has the focus, so the Enter chain is checked step by
// step. cleanup() tears both members down after every row.
class TestFormMovEst : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // Records the messages, titles and windows raised during a test. Reset before m_fx so nothing
    // it holds outlives the database.
    std::unique_ptr<PromptAnswers> m_prompts;

    Database &db() { return *m_fx->db; }
    int count(const QString &sql) { return variantInt(db().scalar(sql)); }
    // Product 12 starts at 10. The refusals expect 10 still, and an entry of 5 followed by an exit
    // of 1.5 leaves 13.5.
    double stockOf12() { return variantDouble(db().scalar(u"select estgeral from produtos where codigo = 12"_s)); }

    // Must be the first call of each test, since it reads the row's bool "server" column with
    // QFETCH. Every data function used here has to supply that column. Server rows go through
    // VELLAMAR_REQUIRE_SERVER and connect to testServer(); embedded rows pass an empty string.
    void prepare()
    {
        QFETCH(bool, server);
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        // The average is 4 at a stock of 10, so an entry of 5 at 7,00 gives (10×4 + 5×7) / 15 = 5,
        // the MEDIO checked after the first posting.
        db().exec(u"insert into produtos (id, codigo, nome, unidade, valor, custo, medio, estgeral) "
                  "values (1, 12, 'SUCO LARANJA', 'UN', 6, 3.5, 4, 10)"_s);
        // A stock of 1500 shows the thousands separator ("1.500"). No custo is given, which is why
        // its cost field later reads 0,00.
        db().exec(u"insert into produtos (id, codigo, nome, valor, estgeral) values (2, 13, 'AGUA MINERAL', 2, 1500)"_s);
        m_prompts = std::make_unique<PromptAnswers>();
    }

    // Types into the field that has the focus and presses Enter there.
    static void typeAndEnter(const QString &text)
    {
        // Keys are sent to the application's focus widget, so the caller must first put the focus
        // where it means to type.
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        // selectAll makes the typed text replace what the field holds. An empty text, or a widget
        // that is not a QLineEdit such as a button, gets only the Enter.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !text.isEmpty()) {
            e->selectAll();
            QTest::keyClicks(e, text);
        }
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Gives an empty name when nothing has the focus, so a failed QCOMPARE reports rather than
    // dereferencing null.
    static QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // Types a code into the code field and leaves it with Enter.
    void loadCode(const WindowDriver &d, const QString &code)
    {
        auto *edit = d.find<QLineEdit>(TFormMovEst::Names::productCode);
        edit->setFocus();
        // Checked because typeAndEnter sends the keys to the focus widget, not to the field
        // itself.
        QCOMPARE(focused(), TFormMovEst::Names::productCode);
        edit->clear();
        // Leaving the code with Enter is what loads the product, or resets the window when the
        // code is blank or unknown.
        typeAndEnter(code);
    }

private slots:
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void entryThenExitWithEnterAlone_data() { ModeDatabases::addRows(); }
    void entryThenExitWithEnterAlone()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        QCOMPARE(w->windowTitle(), u"Movimenta Estoque"_s);
        QCOMPARE(d.label(TFormMovEst::Names::kindPrompt), u"(0) Saida / (1) Entrada"_s);
        QCOMPARE(d.find<QPushButton>(TFormMovEst::Names::confirm)->text(), u"&Confirme"_s);
        QCOMPARE(d.find<QPushButton>(TFormMovEst::Names::close)->text(), u"&Retornar"_s);
        QVERIFY(d.find<QToolButton>(TFormMovEst::Names::productLookUp));
        QVERIFY(d.find<QToolButton>(TFormMovEst::Names::titleClose));

        // Leading zeros are dropped; the figures are shown.
        loadCode(d, u"0012"_s);
        QCOMPARE(d.text(TFormMovEst::Names::productCode), u"12"_s);
        QCOMPARE(d.label(TFormMovEst::Names::productName), u"SUCO LARANJA"_s);
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"10"_s);
        QCOMPARE(d.text(TFormMovEst::Names::cost), u"3,50"_s);
        QCOMPARE(d.text(TFormMovEst::Names::price), u"6,00"_s);
        // Loading moves the focus on to the date, the first field of the Enter chain.
        QCOMPARE(focused(), TFormMovEst::Names::date);

        // Entry of 5 at 7,00 for 12,00: date left blank, history typed.
        typeAndEnter(QString());
        QCOMPARE(focused(), TFormMovEst::Names::history);
        typeAndEnter(u"compra nf 77"_s);
        QCOMPARE(d.text(TFormMovEst::Names::history), u"COMPRA NF 77"_s);
        QCOMPARE(focused(), TFormMovEst::Names::kind);
        // "1" chooses an entry, which shows the cost field; an exit ("0") hides it further down.
        typeAndEnter(u"1"_s);
        QCOMPARE(d.label(TFormMovEst::Names::kindPrompt), u"Entrada"_s);
        QVERIFY(d.find<QLineEdit>(TFormMovEst::Names::cost)->isVisible());
        QCOMPARE(focused(), TFormMovEst::Names::quantity);
        typeAndEnter(u"5"_s);
        QCOMPARE(focused(), TFormMovEst::Names::cost);
        typeAndEnter(u"7.00"_s);
        QCOMPARE(d.text(TFormMovEst::Names::cost), u"7,00"_s); // the point typed became a comma
        QCOMPARE(focused(), TFormMovEst::Names::price);
        typeAndEnter(u"12"_s);
        QCOMPARE(focused(), TFormMovEst::Names::confirm);
        typeAndEnter(QString()); // Enter on the button presses it
        // No prompt at all means the confirm button posted without refusing anything.
        QCOMPARE(m_prompts->messages(), QStringList());

        // Stock is 10 + 5 = 15, the average is 5 as traced in prepare(), and cost and price take
        // the typed 7,00 and 12,00.
        const ResultSet p = db().select(u"select estgeral, medio, custo, valor from produtos where codigo = 12"_s);
        QCOMPARE(p.number(0, u"ESTGERAL"_s), 15.0);
        QCOMPARE(p.number(0, u"MEDIO"_s), 5.0);
        QCOMPARE(p.number(0, u"CUSTO"_s), 7.0);
        QCOMPARE(p.number(0, u"VALOR"_s), 12.0);
        // The posting is confirmed on screen; the fields wait for the next.
        QVERIFY2(
            d.label(TFormMovEst::Names::lastPosting).contains(u"Entrada gravada: 5 UN de SUCO LARANJA"_s),
            qPrintable(d.label(TFormMovEst::Names::lastPosting)));
        QVERIFY(d.label(TFormMovEst::Names::lastPosting).contains(u"Estoque atual: 15"_s));
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"15"_s);
        // After a posting the entry fields are emptied and the focus returns to the code, ready
        // for the next product.
        for (QLatin1StringView field :
             {TFormMovEst::Names::productCode, TFormMovEst::Names::history, TFormMovEst::Names::quantity,
              TFormMovEst::Names::cost, TFormMovEst::Names::price})
            QVERIFY2(d.text(field).isEmpty(), field.data());
        QCOMPARE(focused(), TFormMovEst::Names::productCode);

        // Exit of 3: cost and price hidden and passed over.
        typeAndEnter(u"12"_s);
        // Reloading reads the new stock, 15, and clears the previous posting's line.
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"15"_s);
        QCOMPARE(d.label(TFormMovEst::Names::lastPosting), QString());
        // Two bare Enters accept a blank date and a blank history, whose fall-backs appear in the
        // saved row below.
        typeAndEnter(QString());
        typeAndEnter(QString());
        typeAndEnter(u"0"_s);
        QCOMPARE(d.label(TFormMovEst::Names::kindPrompt), u"Saida"_s);
        QVERIFY(!d.find<QLineEdit>(TFormMovEst::Names::cost)->isVisible());
        QVERIFY(!d.find<QLineEdit>(TFormMovEst::Names::price)->isVisible());
        // Typed with a point, shown with a comma. Enter then passes over the hidden cost and price
        // straight to the button.
        typeAndEnter(u"1.5"_s);
        QCOMPARE(d.text(TFormMovEst::Names::quantity), u"1,5"_s);
        QCOMPARE(focused(), TFormMovEst::Names::confirm);
        typeAndEnter(QString());
        // 15 − 1,5 = 13,5.
        QCOMPARE(stockOf12(), 13.5);

        const ResultSet lines = db().select(u"select * from estfic order by id"_s);
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.text(0, u"CODIGO"_s), u"12"_s);
        QCOMPARE(lines.number(0, u"ENTRADA"_s), 5.0);
        QCOMPARE(lines.number(0, u"SAIDA"_s), 0.0);
        QCOMPARE(lines.number(0, u"VALOR"_s), 12.0);
        QCOMPARE(lines.text(0, u"HISTORICO"_s), u"COMPRA NF 77"_s);
        // The blank date fell back to today.
        QCOMPARE(lines.value(0, u"DATA"_s).toDate(), QDate::currentDate());
        QCOMPARE(lines.number(1, u"SAIDA"_s), 1.5);
        QCOMPARE(lines.number(1, u"ENTRADA"_s), 0.0);
        QCOMPARE(lines.number(1, u"VALOR"_s), 12.0); // the product's sale price
        // A blank history is stored as "->", the same fall-back the refusals show in the field.
        QCOMPARE(lines.text(1, u"HISTORICO"_s), u"->"_s);
        QVERIFY(d.label(TFormMovEst::Names::lastPosting).contains(u"Saída gravada: 1,5 UN"_s));
    }

    void dateTypedAndThousands_data() { ModeDatabases::addRows(); }
    void dateTypedAndThousands()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        loadCode(d, u"13"_s);
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"1.500"_s);
        // Six digits typed into the masked date fill it as dd/MM/yy, and the row is saved on 5
        // March 2025.
        typeAndEnter(u"050325"_s);
        QCOMPARE(d.text(TFormMovEst::Names::date), u"05/03/25"_s);
        typeAndEnter(QString());
        typeAndEnter(u"0"_s);
        // A comma typed directly is accepted too: 1500 − 0,25 = 1.499,75.
        typeAndEnter(u"0,25"_s);
        typeAndEnter(QString());
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"1.499,75"_s);
        QCOMPARE(db().scalar(u"select data from estfic"_s).toDate(), QDate(2025, 3, 5));
    }

    void unknownCodeIsTold_data() { ModeDatabases::addRows(); }
    void unknownCodeIsTold()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        // The code is kept without its zeros, the focus stays on it, and no product counts as
        // loaded.
        loadCode(d, u"0099"_s);
        QCOMPARE(m_prompts->messages(), QStringList{NotFound});
        QCOMPARE(d.text(TFormMovEst::Names::productCode), u"99"_s);
        QCOMPARE(m_prompts->titles(), QStringList{u"ATENÇÃO"_s});
        QCOMPARE(focused(), TFormMovEst::Names::productCode);
        QCOMPARE(d.label(TFormMovEst::Names::productName), QString());
        QVERIFY(!w->loaded());

        // Confirmed with the mouse all the same: told once more (leaving
        // the code for the button), nothing posted.
        d.click(TFormMovEst::Names::confirm);
        QCOMPARE(m_prompts->messages(), (QStringList{NotFound, NotFound}));
        QCOMPARE(focused(), TFormMovEst::Names::productCode);
        w->postMovement(); // the button pressed without leaving the code
        // Still two messages: posting with no product loaded says nothing more and writes nothing.
        QCOMPARE(m_prompts->messages().size(), 2);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);

        // An empty code leads to "&Retornar"; an empty confirm does nothing.
        m_prompts->clearMessages();
        // A blank code sends the focus on to "&Retornar" instead of the date.
        loadCode(d, QString());
        QCOMPARE(focused(), TFormMovEst::Names::close);
        w->postMovement();
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    // Refused with a message; nothing written; the fall-backs are shown.
    void refusals_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("focus");
        // Rows are built here with the server flag set by hand, one embedded and one server row
        // per case.
        for (const bool server : {false, true}) {
            const char *mode = server ? "server" : "embedded";
            QTest::addRow("%s kind blank", mode) << server << QString() << u"5"_s << u"0 para saída ou 1 para entrada"_s
                                                 << QString(TFormMovEst::Names::kind);
            QTest::addRow("%s quantity blank", mode) << server << u"1"_s << QString() << u"Informe a quantidade"_s
                                                     << QString(TFormMovEst::Names::quantity);
            QTest::addRow("%s quantity not a number", mode) << server << u"0"_s << u"dois"_s << u"não é um número"_s
                                                            << QString(TFormMovEst::Names::quantity);
            QTest::addRow("%s quantity zero", mode)
                << server << u"1"_s << u"0"_s << u"maior que zero"_s << QString(TFormMovEst::Names::quantity);
        }
    }
    // The fields are filled with setText, bypassing the Enter chain, so only the click on confirm
    // validates them. The cost is set to "abc" to show that its fall-back replaces it even when
    // the refusal concerns something else.
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, quantity);
        QFETCH(QString, says);
        QFETCH(QString, focus);
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        loadCode(d, u"12"_s);
        d.find<QLineEdit>(TFormMovEst::Names::kind)->setText(kind);
        d.find<QLineEdit>(TFormMovEst::Names::quantity)->setText(quantity);
        d.find<QLineEdit>(TFormMovEst::Names::cost)->setText(u"abc"_s);
        d.click(TFormMovEst::Names::confirm);
        // Exactly one message: leaving code 12 for the button reloads a known product silently, so
        // the message is the refusal itself.
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY2(m_prompts->messages().value(0).contains(says), qPrintable(m_prompts->messages().value(0)));
        QCOMPARE(focused(), focus);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
        QCOMPARE(stockOf12(), 10.0);
        // The fall-backs went into their fields; the product stays loaded.
        QCOMPARE(d.text(TFormMovEst::Names::cost), u"0"_s);
        QCOMPARE(d.text(TFormMovEst::Names::history), u"->"_s);
        QCOMPARE(d.text(TFormMovEst::Names::date), QDate::currentDate().toString(u"dd/MM/yy"_s));
        QCOMPARE(d.text(TFormMovEst::Names::productCode), u"12"_s);
    }

    void leavingTheCodeResets_data() { ModeDatabases::addRows(); }
    void leavingTheCodeResets()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        loadCode(d, u"12"_s);
        // A date and a history are typed so the reset below has something to clear.
        typeAndEnter(u"010125"_s);
        typeAndEnter(u"ajuste"_s);
        // A blank kind does not let Enter move on.
        typeAndEnter(QString());
        QCOMPARE(focused(), TFormMovEst::Names::kind);
        typeAndEnter(u"1"_s);
        typeAndEnter(u"4"_s);
        // The entry kind has shown the cost field, which the reset must hide again.
        QVERIFY(d.find<QLineEdit>(TFormMovEst::Names::cost)->isVisible());

        // Back to the code and out again, even with the same code.
        loadCode(d, u"12"_s);
        for (QLatin1StringView field :
             {TFormMovEst::Names::kind, TFormMovEst::Names::history, TFormMovEst::Names::quantity})
            QVERIFY2(d.text(field).isEmpty(), field.data());
        QCOMPARE(d.text(TFormMovEst::Names::date), u"//"_s); // the mask's separators only
        QCOMPARE(d.label(TFormMovEst::Names::kindPrompt), u"(0) Saida / (1) Entrada"_s);
        QVERIFY(!d.find<QLineEdit>(TFormMovEst::Names::cost)->isVisible());
        // Stock and price are read again from the database, not kept from before.
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"10"_s);
        QCOMPARE(d.text(TFormMovEst::Names::price), u"6,00"_s);

        // Another product: its own figures, nothing of the first.
        loadCode(d, u"13"_s);
        QCOMPARE(d.label(TFormMovEst::Names::productName), u"AGUA MINERAL"_s);
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"1.500"_s);
        // Product 13's cost comes from its own row (none seeded), not from product 12's fields.
        QCOMPARE(d.text(TFormMovEst::Names::cost), u"0,00"_s);
        QCOMPARE(count(u"select count(*) from estfic"_s), 0);
    }

    void lookUpFillsTheCode_data() { ModeDatabases::addRows(); }
    void lookUpFillsTheCode()
    {
        prepare();
        auto w = shownWindow<TFormMovEst>(m_fx->logon);
        const WindowDriver d(w.get());
        // Registered before the click and run while the look-up is open. The assertions below show
        // that Escape, after a filter that matches only SUCO LARANJA among the seeded products,
        // still hands code 12 back.
        m_prompts->window(TFormLcPro::Names::window, [](WindowDriver &lc) {
            auto *edit = lc.find<QLineEdit>(SearchPanel::Names::entry);
            QTest::keyClicks(edit, u"suco"_s);
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        d.click(TFormMovEst::Names::productLookUp);
        QCOMPARE(m_prompts->windows(), QStringList{TFormLcPro::Names::window});
        QCOMPARE(d.text(TFormMovEst::Names::productCode), u"12"_s);
        QCOMPARE(d.label(TFormMovEst::Names::productName), u"SUCO LARANJA"_s);
        QCOMPARE(d.label(TFormMovEst::Names::stock), u"10"_s);
        // Read from the window, since the look-up took the activation and the application focus is
        // only back after showActive.
        QCOMPARE(w->focusWidget()->objectName(), TFormMovEst::Names::productCode);
        showActive(w.get()); // the look-up gave the activation back
        QCOMPARE(focused(), TFormMovEst::Names::productCode);
        // Enter on the returned code moves on to the date and keeps the product.
        typeAndEnter(QString());
        QCOMPARE(focused(), TFormMovEst::Names::date);
        QCOMPARE(d.label(TFormMovEst::Names::productName), u"SUCO LARANJA"_s);
    }

    // Embedded only, so prepare() never needs the server here.
    void ribbonOpensIt_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
    }
    void ribbonOpensIt()
    {
        prepare();
        // Set before TFormPrincipal is constructed, so the window built next sees 0.
        TFormPrincipal::liveHeartbeatMs() = 0;
        TFormPrincipal principal(m_fx->logon);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QToolButton *command = principal.command(TFormPrincipal::Names::stockMovementCommand);
        QCOMPARE(command->text(), u"Movimenta Estoque"_s);
        QVERIFY(principal.commandAvailable(TFormPrincipal::Names::stockMovementCommand));
        QVERIFY(command->isEnabled());
        QString title;
        // Captures the title and closes through the title bar button, letting the click below
        // return.
        m_prompts->window(TFormMovEst::Names::window, [&](WindowDriver &d) {
            title = d.window()->windowTitle();
            d.click(TFormMovEst::Names::titleClose); // the title bar's close button
        });
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(m_prompts->windows(), QStringList{TFormMovEst::Names::window});
        QCOMPARE(title, u"Movimenta Estoque"_s);
    }
};

QTEST_MAIN(TestFormMovEst)
#include "test_formmovest.moc"
