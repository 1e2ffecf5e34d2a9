// The button with the keyboard is visibly marked, without changing its
// size: push buttons under the program's style sheet and the ribbon's
// large buttons.
#include "gui/app/style.h"
#include "gui/main/ribbon.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::gui;
using namespace vellamar::test;

// Every slot runs against the style that initTestCase applies. compareStates is a static helper
// rather than a slot, so QTest never runs it on its own; each test builds its own window and hands
// it the button and a second widget to take the keyboard away.
class TestFocusMark : public QObject
{
    Q_OBJECT

    // The button drawn with and without the keyboard, after the layout
    // has settled in each state.
    static void compareStates(QWidget *window, QWidget *button, QWidget *elsewhere)
    {
        // The window must be active, or setFocus below would leave hasFocus false and the QTRY
        // would time out.
        QVERIFY(showActive(window));
        // Focus goes to the other widget first, so the plain image and geometry are those of the
        // button without the keyboard.
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QTest::qWait(20);
        // Recorded now and compared once the button has focus: if the ring added a border, the
        // geometry would differ and the test fails.
        const QRect plainGeometry = button->geometry();
        const QImage plain = button->grab().toImage();

        // Focus is given with the reason Tab, the same reason keyboard navigation gives, not a
        // mouse click.
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QTest::qWait(20);
        const QImage focused = button->grab().toImage();
        QCOMPARE(button->geometry(), plainGeometry);
        QVERIFY2(plain != focused, "the focused button looks the same as the others");

        // The mark is a ring at the edge: a pixel near the border changes.
        const QPoint edge(button->width() / 2, 1);
        // The sampled point is at half the width, one pixel below the top edge; for a button 120
        // wide that is (60, 1).
        QVERIFY(plain.pixelColor(edge) != focused.pixelColor(edge));
    }

private slots:
    // If the style sheet cannot be applied, the whole run fails here, since every later image
    // comparison depends on it.
    void initTestCase() { QVERIFY(applyStyle(*qApp)); }

    void pushButtonIsRinged()
    {
        QWidget w;
        w.setObjectName(u"Janela"_s);
        auto *h = new QHBoxLayout(&w);
        auto *edit = new QLineEdit(&w);
        edit->setObjectName(u"Edit"_s);
        auto *ok = new QPushButton(u"Confirmar"_s, &w);
        ok->setObjectName(u"BtnConfirmar"_s);
        h->addWidget(edit);
        h->addWidget(ok);
        // The hint is taken before any showing or focusing, so the later comparison covers both
        // states.
        const QSize hint = ok->sizeHint();
        compareStates(&w, ok, edit);
        // The same total border in both states: the size hint does not move.
        QCOMPARE(ok->sizeHint(), hint);
    }

    void ribbonButtonIsRinged()
    {
        Ribbon r;
        const int tab = r.addTab(u"Principal"_s);
        RibbonGroup *g = r.addGroup(tab, u"Relatórios"_s);
        QToolButton *one = g->addLargeButton(u"Botao1"_s, u"Primeiro"_s, QIcon());
        QToolButton *two = g->addLargeButton(u"Botao2"_s, u"Segundo"_s, QIcon());
        // The ribbon is its own top-level window here and is given a size before it is shown.
        r.resize(400, 120);
        const QSize hint = one->sizeHint();
        // The second button of the same group takes the keyboard away, so focus moves only inside
        // the ribbon.
        compareStates(&r, one, two);
        QCOMPARE(one->sizeHint(), hint);
    }

    void enterActivatesRibbonButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        // Space, Return and keypad Enter each click once; a disabled button and a plain letter
        // click nothing.
        QTest::newRow("Space") << int(Qt::Key_Space) << true << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("Return on a disabled button") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << true << 0;
    }
    void enterActivatesRibbonButton()
    {
        QFETCH(int, key);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        Ribbon r;
        const int tab = r.addTab(u"Principal"_s);
        RibbonGroup *g = r.addGroup(tab, u"Relatórios"_s);
        QToolButton *b = g->addLargeButton(u"Botao1"_s, u"Primeiro"_s, QIcon());
        int clicked = 0;
        connect(b, &QToolButton::clicked, &r, [&] { ++clicked; });
        QVERIFY(showActive(&r));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        // Disabled only after it holds focus, because a disabled widget cannot take focus; the key
        // is then sent straight to the button.
        b->setEnabled(enabled);
        // A real keypad Enter carries KeypadModifier, so the test sends it the same way.
        const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(b, Qt::Key(key), mods);
        QCOMPARE(clicked, clicks);
    }

    // The ribbon by keyboard alone: Tab from the window's field reaches the
    // tab row (ringed), Right changes the tab, Tab goes on to that tab's
    // first button; nothing in between takes the keyboard unseen.
    void ribbonTabsByKeyboard()
    {
        QWidget w;
        w.setObjectName(u"Janela"_s);
        auto *v = new QVBoxLayout(&w);
        auto *r = new Ribbon(&w);
        v->addWidget(r);
        for (const QString &caption : {u"Principal"_s, u"Configuração"_s}) {
            const int tab = r->addTab(caption);
            RibbonGroup *g = r->addGroup(tab, caption);
            g->addLargeButton(u"Botao%1A"_s.arg(tab), u"Primeiro"_s, QIcon());
            g->addLargeButton(u"Botao%1B"_s.arg(tab), u"Segundo"_s, QIcon());
        }
        auto *edit = new QLineEdit(&w);
        edit->setObjectName(u"Edit"_s);
        v->addWidget(edit);
        w.resize(500, 200);
        QVERIFY(showActive(&w));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Found by its object name; it fails at once if the ribbon has no tab bar by that name.
        auto *tabs = w.findChild<QTabBar *>(Ribbon::Names::tabs);
        QVERIFY(tabs);
        // Taken while the field holds the keyboard, to compare with the tab row once it has it.
        const QImage plain = tabs->grab().toImage();

        QTest::keyClick(edit, Qt::Key_Tab);
        // On failure the message names whichever widget took the keyboard instead.
        QTRY_VERIFY2(tabs->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        QTest::qWait(20);
        QVERIFY2(tabs->grab().toImage() != plain, "the tab row with the keyboard looks the same");

        QTest::keyClick(tabs, Qt::Key_Right);
        // Right moves from the first tab to the second, index 1 ("Configuração").
        QCOMPARE(tabs->currentIndex(), 1);
        QTest::keyClick(tabs, Qt::Key_Tab);
        // Button names come from arg(tab): the second tab's buttons are "Botao1A" and "Botao1B",
        // so this name proves that Tab landed on the tab just chosen, not on the first tab's
        // buttons.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"Botao1A"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A further Tab stays in the same group and reaches its second button.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), u"Botao1B"_s);
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot in order.
QTEST_MAIN(TestFocusMark)
#include "test_focusmark.moc"
