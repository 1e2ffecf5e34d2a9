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

class TestProgramFlow : public QObject
{
    Q_OBJECT
private slots:
    void firstRunLoginCash()
    {
        TempHome home;
        PromptAnswers prompts;
        prompts.window(u"TFormPrimeiroUso"_s, [](WindowDriver &d) {
            const std::pair<const char *, const char *> values[] = {
                {"EditEmpresa", "Pousada Mar Azul"}, {"EditEndereco", "Rua do Porto, 5"},
                {"EditCidade", "Ilhabela"}, {"EditEstado", "SP"}, {"EditUsuario", "carla"},
                {"EditSenha", "4321"}, {"EditSenha2", "4321"}};
            for (const auto &[n, v] : values)
                d.type(QString::fromLatin1(n), QString::fromUtf8(v));
            d.find<QCheckBox>(u"CheckDemo"_s)->setChecked(true);
            d.click(u"BitBtn1"_s);
        });
        prompts.window(u"TFormProtecao"_s, [](WindowDriver &d) {
            d.type(u"Edit2"_s, u"carla"_s);
            d.key(u"Edit2"_s, Qt::Key_Return);
            d.type(u"Edit1"_s, u"4321"_s);
            d.key(u"Edit1"_s, Qt::Key_Return);
        });
        prompts.window(u"TFormCaixa"_s, [](WindowDriver &d) {
            d.find<QLineEdit>(u"Edit1"_s)->selectAll();
            d.type(u"Edit1"_s, u"50,25"_s);
            d.click(u"BitBtn3"_s);
        });

        QString before, after;
        int tiles = 0;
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
            if (step == 0 && !w->board()->tiles().isEmpty()) {
                tiles = int(w->board()->tiles().size());
                before = w->statusLine();
                step = 1;
                w->command(u"dxBarLargeButton1"_s)->click();
                after = w->statusLine();
                w->command(u"dxBarLargeButton2"_s)->click(); // "Sair do Sistema"
            }
        });
        driver.start();
        QTimer::singleShot(60000, qApp, [] { QApplication::exit(99); }); // never hang
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        const int rc = runVellamar(*app, {u"vellamar"_s, u"--home"_s, home.path()});
        driver.stop();

        QCOMPARE(rc, 0);
        QCOMPARE(prompts.windows(), QStringList({u"TFormPrimeiroUso"_s, u"TFormProtecao"_s, u"TFormCaixa"_s}));
        QCOMPARE(tiles, 12);
        QCOMPARE(session().operatorName, u"CARLA"_s);
        QCOMPARE(before, u" CAIXA FECHADO         NUMERO: 0000     OPERADOR: "_s);
        QCOMPARE(after, u" CAIXA ABERTO         NUMERO: 0001     OPERADOR: CARLA"_s);
        Database db;
        db.open(localDatabasePath(home.path()));
        QCOMPARE(db.scalar(u"select valor from empresa"_s).toDouble(), 50.25);
    }
};

QTEST_MAIN(TestProgramFlow)
#include "test_programflow.moc"
