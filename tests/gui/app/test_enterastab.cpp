// Enter in a window that moves with it: a field or a check box passes the
// keyboard on like Tab; a button is pressed, once per press, whether or not
// it is its dialog's default; an open list keeps its Enter.
#include "gui/app/enterastab.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::gui;
using namespace vellamar::test;

class TestEnterAsTab : public QObject
{
    Q_OBJECT
private slots:
    void enterMovesOrPresses_data()
    {
        QTest::addColumn<bool>("autoDefault");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("key");
        QTest::newRow("Return, not a default button") << false << true << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << false << true << int(Qt::Key_Enter);
        QTest::newRow("Return, a default button") << true << true << int(Qt::Key_Return);
        QTest::newRow("a disabled button") << false << false << int(Qt::Key_Return);
    }
    void enterMovesOrPresses()
    {
        QFETCH(bool, autoDefault);
        QFETCH(bool, enabled);
        QFETCH(int, key);
        QDialog w;
        w.setObjectName(u"Janela"_s);
        auto *v = new QVBoxLayout(&w);
        auto *edit = new QLineEdit(&w);
        edit->setObjectName(u"Campo"_s);
        auto *check = new QCheckBox(u"Opção"_s, &w);
        check->setObjectName(u"Opcao"_s);
        auto *other = new QLineEdit(&w);
        other->setObjectName(u"Outro"_s);
        auto *save = new QPushButton(u"Confirmar e Salvar"_s, &w);
        save->setObjectName(u"Salvar"_s);
        save->setAutoDefault(autoDefault);
        v->addWidget(edit);
        v->addWidget(check);
        v->addWidget(other);
        v->addWidget(save);
        int clicks = 0;
        connect(save, &QPushButton::clicked, &w, [&] { ++clicks; });
        EnterAsTab::install(&w);
        QVERIFY(showActive(&w));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        auto enter = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods); };

        enter();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(check));
        enter(); // a check box is a field: Enter moves on, it does not tick it
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(other));
        QVERIFY(!check->isChecked());
        enter();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(save));
        QCOMPARE(clicks, 0);
        save->setEnabled(enabled);
        if (!enabled) {
            save->setFocus(); // a disabled button keeps no focus; send to it all the same
            QTest::keyClick(save, Qt::Key(key), mods);
            QCOMPARE(clicks, 0);
            return;
        }
        enter();
        QCOMPARE(clicks, 1);
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestEnterAsTab)
#include "test_enterastab.moc"
