// Where messages and windows open, and who has the keyboard after they close:
// a message or window opens centred on the window it belongs to, on that
// window's screen, whoever asked (the window, a control in it, a window of
// its own not shown yet); when it closes, that window has the keyboard back
// in the control that had it. Runs on two offscreen screens side by side.
#include "gui/app/mensagem.h"
#include "gui/app/prompts.h"
#include "gui/app/titledwindow.h"
#include "report/preview.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

namespace {

// The window the messages belong to: two entries, the second holding the
// keyboard, standing at rect on the given screen.
class Owner : public TitledWindow
{
public:
    explicit Owner(QWidget *parent = nullptr) : TitledWindow(u"Dono"_s, parent)
    {
        auto *v = new QVBoxLayout(body());
        first = new QLineEdit(body());
        first->setObjectName(u"Primeiro"_s);
        second = new QLineEdit(body());
        second->setObjectName(u"Segundo"_s);
        v->addWidget(first);
        v->addWidget(second);
    }
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
};

QScreen *screenNo(int n)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return n < screens.size() ? screens.at(n) : nullptr;
}

// Places the owner at rect (relative to the screen's top-left), shows it,
// makes it active and puts the keyboard in its second entry.
void standAt(Owner &owner, QScreen *screen, const QRect &rect)
{
    owner.setScreen(screen);
    owner.setGeometry(rect.translated(screen->geometry().topLeft()));
    QVERIFY(test::showActive(&owner));
    owner.setGeometry(rect.translated(screen->geometry().topLeft()));
    owner.second->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), owner.second);
}

struct Seen
{
    QRect frame;
    QScreen *screen = nullptr;
    bool found = false;
};

// While the next modal window is up (a message, a window, an input box):
// records where it stands and closes it.
void closeNextModal(Seen &seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.found = true;
        seen.frame = modal->frameGeometry();
        seen.screen = modal->screen();
        if (auto *ok = modal->findChild<QPushButton *>(TFormMensagem::Names::confirm))
            ok->click();
        else
            modal->close();
    });
}

QString describe(const QPoint &a, const QPoint &b)
{
    return u"opened centred at %1,%2; its window's centre is %3,%4"_s.arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init() { Prompts::clearHandler(); }

    void twoScreens()
    {
        // The rows below mean something only with two screens.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void messageCentredOnItsWindow_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QRect>("at");
        QTest::addColumn<QString>("asker");
        // asker: "window" the window itself; "control" an entry in it;
        // "unshown" a window of its own not shown yet (a window that tells
        // something while it is being built); "none" no parent given, the
        // active window asks.
        QTest::newRow("top-left corner, window") << 0 << QRect(10, 10, 500, 400) << u"window"_s;
        QTest::newRow("bottom-right, control") << 0 << QRect(280, 180, 500, 400) << u"control"_s;
        QTest::newRow("unshown window of its own") << 0 << QRect(60, 120, 520, 420) << u"unshown"_s;
        QTest::newRow("no parent: the active window") << 0 << QRect(200, 40, 560, 460) << u"none"_s;
        QTest::newRow("second screen, window") << 1 << QRect(100, 60, 600, 420) << u"window"_s;
        QTest::newRow("second screen, unshown window") << 1 << QRect(300, 200, 480, 380) << u"unshown"_s;
    }
    void messageCentredOnItsWindow()
    {
        QFETCH(int, screen);
        QFETCH(QRect, at);
        QFETCH(QString, asker);
        QScreen *s = screenNo(screen);
        if (!s)
            QSKIP("only one screen");
        Owner owner;
        standAt(owner, s, at);
        TitledWindow unshown(u"Ainda não aberta"_s, &owner);
        QWidget *parent = asker == u"window"_s    ? static_cast<QWidget *>(&owner)
                          : asker == u"control"_s ? static_cast<QWidget *>(owner.first)
                          : asker == u"unshown"_s ? static_cast<QWidget *>(&unshown)
                                                  : nullptr;
        Seen seen;
        closeNextModal(seen);
        informar(u"Verifique, codigo, quantidade ou valor do produto"_s, parent);
        QVERIFY(seen.found);
        const QPoint ownerCentre = owner.frameGeometry().center();
        QVERIFY2((seen.frame.center() - ownerCentre).manhattanLength() <= 3,
                 qPrintable(describe(seen.frame.center(), ownerCentre)));
        QCOMPARE(seen.screen, s);
    }

    // A window whose owner hangs off the screen's edge opens whole on the
    // owner's screen.
    void messageKeptInsideTheScreen()
    {
        QScreen *s = screenNo(1);
        if (!s)
            QSKIP("only one screen");
        Owner owner;
        const QRect free = s->availableGeometry();
        standAt(owner, s, QRect(free.width() - 200, free.height() - 150, 500, 400));
        QCOMPARE(owner.screen(), s);
        Seen seen;
        closeNextModal(seen);
        informar(u"Nenhuma forma de pagamento cadastrada."_s, &owner);
        QVERIFY(seen.found);
        QVERIFY2(free.contains(seen.frame), qPrintable(u"%1,%2 %3x%4"_s.arg(seen.frame.x()).arg(seen.frame.y())
                                                          .arg(seen.frame.width()).arg(seen.frame.height())));
    }

    void windowCentredOnItsWindow_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QRect>("at");
        QTest::newRow("first screen") << 0 << QRect(30, 50, 700, 520);
        QTest::newRow("second screen") << 1 << QRect(120, 80, 640, 500);
    }
    void windowCentredOnItsWindow()
    {
        QFETCH(int, screen);
        QFETCH(QRect, at);
        QScreen *s = screenNo(screen);
        if (!s)
            QSKIP("only one screen");
        Owner owner;
        standAt(owner, s, at);
        TitledWindow child(u"Incluir Consumo"_s, &owner);
        child.resize(520, 240);
        Seen seen;
        closeNextModal(seen);
        Prompts::execWindow(&child);
        QVERIFY(seen.found);
        QVERIFY2((seen.frame.center() - owner.frameGeometry().center()).manhattanLength() <= 3,
                 qPrintable(describe(seen.frame.center(), owner.frameGeometry().center())));
        QCOMPARE(seen.screen, s);
    }

    // Whatever closed (a message, a window, an input box, a window that
    // itself asked something), the window under it has the keyboard again
    // in the control that had it: the operator types on without a click.
    void keyboardComesBack_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("message") << u"message"_s;
        QTest::newRow("window") << u"window"_s;
        QTest::newRow("input box") << u"input"_s;
        QTest::newRow("window that asked something") << u"nested"_s;
    }
    void keyboardComesBack()
    {
        QFETCH(QString, prompt);
        Owner owner;
        standAt(owner, screenNo(0), QRect(40, 40, 500, 400));
        Seen seen;
        if (prompt == u"message"_s) {
            closeNextModal(seen);
            informar(u"Pronto."_s, &owner);
        } else if (prompt == u"input"_s) {
            closeNextModal(seen);
            bool ok = false;
            Prompts::input(u"Reserva"_s, u"Nome do hóspede:"_s, QString(), &ok, &owner);
        } else {
            Owner child(&owner);
            child.resize(300, 200);
            Seen inner;
            QTimer::singleShot(0, [&] {
                seen.found = true;
                if (prompt == u"nested"_s) {
                    closeNextModal(inner);
                    informar(u"Pergunta de dentro."_s, &child);
                }
                child.accept();
            });
            Prompts::execWindow(&child);
            if (prompt == u"nested"_s)
                QVERIFY(inner.found);
        }
        QVERIFY(seen.found);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&owner));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(owner.second));
        // Typing goes to it.
        QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
        QCOMPARE(owner.second->text(), u"abc"_s);
    }

    // The report preview opens centred on the window it opens over, with
    // its whole toolbar showing (no "more" arrow) and inside the screen.
    void previewCentredOnOwner_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("large owner, second screen") << 1 << QRect(140, 100, 1000, 800);
        QTest::newRow("small owner, first screen") << 0 << QRect(300, 200, 400, 300);
    }
    void previewCentredOnOwner()
    {
        QFETCH(int, screen);
        QFETCH(QRect, rect);
        QScreen *s = screenNo(screen);
        if (!s)
            QSKIP("the second screen is not there");
        Owner owner;
        standAt(owner, s, rect);
        report::PreviewWindow preview(report::Document{}, &owner);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTest::qWait(50);
        const QRect frame = preview.frameGeometry();
        const QRect free = s->availableGeometry();
        QVERIFY2(free.contains(frame), "the preview leaves the screen");
        QCOMPARE(preview.screen(), s);
        const QPoint off = frame.center() - owner.frameGeometry().center();
        // Centred unless the screen's edge holds it back.
        const bool heldX = frame.left() == free.left() || frame.right() == free.right();
        const bool heldY = frame.top() == free.top() || frame.bottom() == free.bottom();
        if (!heldX)
            QVERIFY2(qAbs(off.x()) <= 3, qPrintable(u"x off by %1"_s.arg(off.x())));
        if (!heldY)
            QVERIFY2(qAbs(off.y()) <= 3, qPrintable(u"y off by %1"_s.arg(off.y())));
        if (screen == 1) {
            QVERIFY(!heldX && !heldY);
            auto *bar = preview.findChild<QToolBar *>(report::PreviewWindow::Names::toolbar);
            QVERIFY(bar);
            auto *more = bar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
            QVERIFY2(!more || !more->isVisible(), "the toolbar is cut off");
        }
        preview.close();
    }
};

int main(int argc, char **argv)
{
    // Two screens side by side for the offscreen platform the tests run on.
    QTemporaryDir dir;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == u"offscreen"_s) {
        const QString config = dir.filePath(u"screens.json"_s);
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [
                {"name": "Tela1", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "Tela2", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
            ]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", (u"offscreen:configfile="_s + config).toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_placement.moc"
