// The real program on a new home: the first run, the login, the board with
// the demonstration rooms, opening the cash and the status line changing.
#include "core/app/database.h"
#include "core/app/home.h"
#include "core/app/session.h"
#include "gui/access/formprimeirouso.h"
#include "gui/access/formprotecao.h"
#include "gui/app/prompts.h"
#include "gui/app/startup.h"
#include "gui/cash/formcaixa.h"
#include "gui/main/formprincipal.h"
#include "gui/main/roomboard.h"
#include "support/testdb.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

// Runs the whole program from startup to exit. Each window the program opens is answered by a
// scripted handler. Afterwards the test checks the return code, the order of the windows, the
// board, the status line and the stored opening amount.
class TestProgramFlow : public QObject
{
    Q_OBJECT
private slots:
    void firstRunLoginCash()
    {
        TempHome home;
        PromptAnswers prompts;
        // Each handler runs when a window with that object name appears. The handlers are
        // registered in the order the program opens the windows, and the comparison of
        // prompts.windows() at the end checks that order.
        prompts.window(TFormPrimeiroUso::Names::window, [](WindowDriver &d) {
            using Names = TFormPrimeiroUso::Names;
            const std::pair<QLatin1StringView, const char *> values[] = {
                {Names::houseName, "Pousada Mar Azul"},
                {Names::address, "Rua do Porto, 5"},
                {Names::city, "Ilhabela"},
                {Names::state, "SP"},
                {Names::user, "carla"},
                {Names::password, "4321"},
                {Names::passwordAgain, "4321"}};
            for (const auto &[n, v] : values)
                d.type(n, QString::fromUtf8(v));
            // The demonstration data is what fills the board, so the final count of 12 tiles
            // depends on this box being ticked.
            d.find<QCheckBox>(Names::demoData)->setChecked(true);
            d.click(Names::confirm);
        });
        // Enter in each field moves the form on, so the login is submitted by keys rather than by
        // a button.
        prompts.window(TFormProtecao::Names::window, [](WindowDriver &d) {
            using Names = TFormProtecao::Names;
            d.type(Names::user, u"carla"_s);
            d.key(Names::user, Qt::Key_Return);
            d.type(Names::password, u"4321"_s);
            d.key(Names::password, Qt::Key_Return);
        });
        prompts.window(TFormCaixa::Names::window, [](WindowDriver &d) {
            using Names = TFormCaixa::Names;
            // Selecting first makes the typed amount replace any prefilled text instead of being
            // added to it. With the comma as decimal mark, "50,25" reads back as 50.25.
            d.find<QLineEdit>(Names::openingAmount)->selectAll();
            d.type(Names::openingAmount, u"50,25"_s);
            d.click(Names::confirm);
        });

        QString before, after;
        int tiles = 0;
        // runVellamar blocks in its own event loop. A 50 ms timer therefore polls the top-level
        // widgets, and acts once a visible main window has tiles on its board.
        QTimer driver;
        driver.setInterval(50);
        int step = 0;
        connect(&driver, &QTimer::timeout, [&] {
            TFormPrincipal *w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *p = qobject_cast<TFormPrincipal *>(top); p && p->isVisible())
                    w = p;
            }
            if (!w)
                return;
            // step limits the actions to a single pass. Later ticks find step at 1 and do nothing,
            // even while the window is still shown.
            if (step == 0 && !w->board()->tiles().isEmpty()) {
                tiles = int(w->board()->tiles().size());
                before = w->statusLine();
                step = 1;
                // The cash window's handler confirms inside this click. statusLine() read right
                // after the click therefore already shows the cash open with number 0001.
                w->command(TFormPrincipal::Names::cashCommand)->click();
                after = w->statusLine();
                // Leaving the system ends the event loop, so runVellamar returns the code compared
                // with 0.
                w->command(TFormPrincipal::Names::exitCommand)->click(); // "Sair do Sistema"
            }
        });
        driver.start();
        // If the flow stalls, the loop ends with 99. The first comparison then fails instead of
        // the run blocking.
        QTimer::singleShot(60000, qApp, [] { QApplication::exit(99); }); // never hang
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        const int rc = runVellamar(*app, {u"vellamar"_s, u"--home"_s, home.path()});
        driver.stop();

        QCOMPARE(rc, 0);
        QCOMPARE(prompts.windows(), QStringList({TFormPrimeiroUso::Names::window,
                                                 TFormProtecao::Names::window, TFormCaixa::Names::window}));
        QCOMPARE(tiles, 12);
        // The user typed in small letters is kept in capitals as the operator.
        QCOMPARE(session().operatorName, u"CARLA"_s);
        QCOMPARE(before, u" CAIXA FECHADO         NUMERO: 0000     OPERADOR: "_s);
        QCOMPARE(after, u" CAIXA ABERTO         NUMERO: 0001     OPERADOR: CARLA"_s);
        // A new connection on the home's local database reads back what opening the cash wrote.
        Database db;
        db.open(localDatabasePath(home.path()));
        QCOMPARE(db.scalar(u"select valor from empresa"_s).toDouble(), 50.25);
    }
};

QTEST_MAIN(TestProgramFlow)
#include "test_programflow.moc"
