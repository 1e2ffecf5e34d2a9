// The window driver and the prompt answers the GUI tests rely on: answers
// taken in order, what was asked kept, windows driven by their scripts, and
// a missing control failing the test by name instead of crashing it.
#include "gui/app/prompts.h"
#include "support/windowdriver.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

// A small window: a label, an entry and a button that accepts.
class Dialogo : public QDialog
{
public:
    Dialogo()
    {
        setObjectName(u"Dialogo"_s);
        setWindowTitle(u"Título"_s);
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(u"Olá"_s, this);
        label->setObjectName(u"Label1"_s);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"Edit1"_s);
        auto *ok = new QPushButton(u"Ok"_s, this);
        ok->setObjectName(u"BitBtn1"_s);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(ok);
    }
};

} // namespace

class TestWindowDriver : public QObject
{
    Q_OBJECT
private slots:
    void answersInOrderThenYes()
    {
        PromptAnswers prompts;
        prompts.no().yes();
        QVERIFY(!perguntar(u"Primeira?"_s));
        QVERIFY(perguntar(u"Segunda?"_s));
        QVERIFY(perguntar(u"Terceira?"_s)); // the queue is empty: "S"
        informar(u"AVISO"_s, u"Pronto"_s, nullptr);
        QCOMPARE(prompts.messages(), (QStringList{u"Primeira?"_s, u"Segunda?"_s, u"Terceira?"_s, u"Pronto"_s}));
        QCOMPARE(prompts.titles(), (QStringList{u"ATENÇÃO"_s, u"ATENÇÃO"_s, u"ATENÇÃO"_s, u"AVISO"_s}));
        QCOMPARE(prompts.asked().at(0).messageKind, u"2"_s);
        QCOMPARE(prompts.asked().at(3).messageKind, u"1"_s);
        prompts.clearMessages();
        QVERIFY(prompts.asked().isEmpty());
    }

    void windowsRunTheirScripts()
    {
        PromptAnswers prompts;
        QString seen;
        prompts.window(u"Dialogo"_s, [&](WindowDriver &d) {
            QVERIFY(d.window()->isVisible());
            seen = d.label(u"Label1"_s);
            d.type(u"Edit1"_s, u"abc"_s);
            d.click(u"BitBtn1"_s);
        });
        Dialogo first;
        QCOMPARE(Prompts::execWindow(&first), int(QDialog::Accepted));
        QCOMPARE(seen, u"Olá"_s);
        QCOMPARE(WindowDriver(&first).text(u"Edit1"_s), u"abc"_s);
        QCOMPARE(prompts.pendingScripts(u"Dialogo"_s), 0);

        // No script left: recorded, and answered as closed.
        Dialogo second;
        QTest::ignoreMessage(QtWarningMsg, "no script for the window Dialogo: answered as closed");
        QCOMPARE(Prompts::execWindow(&second), int(QDialog::Rejected));
        QCOMPARE(prompts.windows(), (QStringList{u"Dialogo"_s, u"Dialogo"_s}));
        QCOMPARE(prompts.titles(), (QStringList{u"Título"_s, u"Título"_s}));
    }

    void missingControlFailsTheTest()
    {
        Dialogo w;
        const WindowDriver d(&w);
        QCOMPARE(d.find<QLabel>(u"Label1"_s)->text(), u"Olá"_s);
        QEXPECT_FAIL("", "a missing control fails the test", Continue);
        const QString text = d.label(u"Label9"_s); // a stand-in answers, nothing crashes
        QVERIFY(text.isEmpty());
    }
};

QTEST_MAIN(TestWindowDriver)
#include "test_windowdriver.moc"
