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
        QStringList windows;
        QStringList messages;
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            if (r.kind == PromptRequest::Message) {
                messages << r.text;
                return u"S"_s;
            }
            windows << r.window->objectName();
            if (auto *first = qobject_cast<TFormPrimeiroUso *>(r.window)) {
                first->show();
                const std::pair<const char *, const char *> values[] = {
                    {"EditEmpresa", "Pousada Mar Azul"}, {"EditEndereco", "Rua do Porto, 5"},
                    {"EditCidade", "Ilhabela"}, {"EditEstado", "SP"}, {"EditUsuario", "carla"},
                    {"EditSenha", "4321"}, {"EditSenha2", "4321"}};
                for (const auto &[n, v] : values)
                    QTest::keyClicks(first->findChild<QLineEdit *>(QString::fromLatin1(n)), QString::fromUtf8(v));
                first->findChild<QCheckBox *>(u"CheckDemo"_s)->setChecked(true);
                QTest::mouseClick(first->findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);
                return QString::number(first->result());
            }
            if (auto *login = qobject_cast<TFormProtecao *>(r.window)) {
                login->show();
                QTest::keyClicks(login->findChild<QLineEdit *>(u"Edit2"_s), u"carla"_s);
                QTest::keyClick(login->findChild<QLineEdit *>(u"Edit2"_s), Qt::Key_Return);
                QTest::keyClicks(login->findChild<QLineEdit *>(u"Edit1"_s), u"4321"_s);
                QTest::keyClick(login->findChild<QLineEdit *>(u"Edit1"_s), Qt::Key_Return);
                return QString::number(login->result());
            }
            if (auto *caixa = qobject_cast<TFormCaixa *>(r.window)) {
                caixa->show();
                auto *edit = caixa->findChild<QLineEdit *>(u"Edit1"_s);
                edit->selectAll();
                QTest::keyClicks(edit, u"50,25"_s);
                QTest::mouseClick(caixa->findChild<QPushButton *>(u"BitBtn3"_s), Qt::LeftButton);
                return QString::number(caixa->result());
            }
            return u"0"_s;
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
        Prompts::clearHandler();

        QCOMPARE(rc, 0);
        QCOMPARE(windows, QStringList({u"TFormPrimeiroUso"_s, u"TFormProtecao"_s, u"TFormCaixa"_s}));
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
