// The message dialog, the network setup window and the shared window shape.
#include "gui/app/ajustacolunas.h"
#include "gui/app/formsetuprede.h"
#include "gui/app/mensagem.h"
#include "gui/app/prompts.h"
#include "gui/app/titledwindow.h"
#include "core/app/home.h"
#include "support/testdb.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;

class TestMensagem : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each slot: a handler left over from seamAnswersWithoutADialog would otherwise
    // answer every later Mensagem without showing a dialog.
    void cleanup() { Prompts::clearHandler(); }

    void geometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        // Each row pairs a text with the expected dialog height. "\r\n" splits lines, and the long
        // line expects the same 192 as the two-line row, so a wrapped line counts like a second
        // line.
        QTest::newRow("one line") << u"Caixa Fechado. Abrir primeiro o CAIXA! "_s << 171;
        QTest::newRow("three lines") << u"um\r\ndois\r\ntrês"_s << 213;
        QTest::newRow("two lines") << u"** IP do Servidor Gravado com sucesso...\r\n** O sistema precisa ser reiniciado"_s << 192;
        QTest::newRow("wrapped long line")
            << u"Esta é uma mensagem muito comprida que não cabe em uma só linha do diálogo e por isso quebra"_s << 192;
    }
    void geometry()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        TFormMensagem m(u"aviso"_s, text, u"1"_s);
        const test::WindowDriver d(&m);
        // Checked without showing: the height and the fixed 140×42 button are set when the dialog
        // is built.
        QCOMPARE(m.height(), height);
        QCOMPARE(d.find<QPushButton>(TFormMensagem::Names::confirm)->size(), QSize(140, 42));
    }

    void titleAndButtons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("button1");
        QTest::addColumn<bool>("button2Visible");
        // The title is trimmed and upper-cased ("  aviso " becomes "AVISO"). Kind "1" shows only
        // "Ok"; "2" and an empty kind show "Sim" and "Não".
        QTest::newRow("info") << u"  aviso "_s << u"1"_s << u"AVISO"_s << u"Ok"_s << false;
        QTest::newRow("question") << u"atenção"_s << u"2"_s << u"ATENÇÃO"_s << u"Sim"_s << true;
        QTest::newRow("empty kind is a question") << u"x"_s << QString() << u"X"_s << u"Sim"_s << true;
    }
    void titleAndButtons()
    {
        QFETCH(QString, title);
        QFETCH(QString, kind);
        QFETCH(QString, shownTitle);
        QFETCH(QString, button1);
        QFETCH(bool, button2Visible);
        TFormMensagem m(title, u"texto"_s, kind);
        const test::WindowDriver d(&m);
        // Shown before the visibility check, since a child of a hidden window always reports
        // isVisible false.
        m.show();
        QCOMPARE(d.find<QLabel>(TFormMensagem::Names::title)->text(), shownTitle);
        QCOMPARE(m.windowTitle(), shownTitle);
        QCOMPARE(d.find<QPushButton>(TFormMensagem::Names::confirm)->text(), button1);
        QCOMPARE(d.find<QPushButton>(TFormMensagem::Names::decline)->isVisible(), button2Visible);
        if (button2Visible)
            QCOMPARE(d.find<QPushButton>(TFormMensagem::Names::decline)->text(), u"Não"_s);
    }

    void answers()
    {
        // The real dialog through the seam, answered by clicking.
        auto clickLater = [](QLatin1StringView button) {
            // A zero timer fires only once Mensagem's modal loop is running, so the lambda finds
            // the open dialog and clicks its button by object name.
            QTimer::singleShot(0, [button] {
                auto *m = qobject_cast<TFormMensagem *>(QApplication::activeModalWidget());
                QVERIFY(m);
                QTest::mouseClick(m->findChild<QPushButton *>(button), Qt::LeftButton);
            });
        };
        clickLater(TFormMensagem::Names::confirm);
        QCOMPARE(Mensagem(u"ATENÇÃO"_s, u"Pergunta?"_s, u"2"_s), u"S"_s);
        clickLater(TFormMensagem::Names::decline);
        QCOMPARE(Mensagem(u"ATENÇÃO"_s, u"Pergunta?"_s, u"2"_s), u"N"_s);
        // A dialog closed with no button answers with its own text, not with "S" or "N".
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(Mensagem(u"ATENÇÃO"_s, u"Fechada sem botão"_s, u"2"_s), u"Fechada sem botão"_s);
    }

    void enterAnswersTheDefault_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::newRow("question: Sim") << u"2"_s << u"S"_s;
        // Kind "2N" makes "Não" the button that Enter presses.
        QTest::newRow("question that removes: Não") << u"2N"_s << u"N"_s;
    }
    void enterAnswersTheDefault()
    {
        // Enter alone, as an operator in a hurry presses it: a question whose
        // "Sim" removes something answers "Não".
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QTimer::singleShot(0, [] {
            auto *m = qobject_cast<TFormMensagem *>(QApplication::activeModalWidget());
            QVERIFY(m);
            // Return goes to the focused widget, or to the dialog itself when nothing in it has
            // focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_Return);
        });
        QCOMPARE(Mensagem(u"ATENÇÃO"_s, u"Deseja excluir este registro?"_s, kind), answer);
    }

    // The real dialog opens centred on the window that asks, wherever that
    // window stands.
    void dialogIsCentredOnItsWindow()
    {
        TitledWindow owner(u"Dono"_s);
        owner.resize(500, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Moved after it was exposed, so the dialog must centre on where the window stands now.
        owner.move(40, 30);
        QPoint centre;
        QTimer::singleShot(0, [&centre] {
            auto *m = qobject_cast<TFormMensagem *>(QApplication::activeModalWidget());
            QVERIFY(m);
            // Read inside the modal loop, before the click closes the dialog.
            centre = m->frameGeometry().center();
            m->findChild<QPushButton *>(TFormMensagem::Names::confirm)->click();
        });
        Mensagem(u"ATENÇÃO"_s, u"Centrada?"_s, u"1"_s, &owner);
        // Up to 2 pixels of rounding is allowed: being off by (1, 1) gives 2 and passes; (2, 1)
        // gives 3 and fails.
        QVERIFY2((centre - owner.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(u"%1,%2 vs %3,%4"_s.arg(centre.x()).arg(centre.y())
                                .arg(owner.frameGeometry().center().x()).arg(owner.frameGeometry().center().y())));
    }

    // A window that grows after it opened (a part shown on demand) stays
    // centred on its parent; once the operator dragged it, it stays put.
    void grownWindowStaysCentred()
    {
        TitledWindow owner(u"Dono"_s);
        owner.resize(700, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Parented to owner, so owner is the window it centres on.
        TitledWindow child(u"Filha"_s, &owner);
        child.resize(300, 200);
        child.show();
        QVERIFY(QTest::qWaitForWindowExposed(&child));
        const auto offCentre = [&] {
            return (child.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength();
        };
        QVERIFY(offCentre() <= 2);
        child.resize(500, 450);
        // QTRY because re-centring after the resize may arrive in a later event.
        QTRY_VERIFY2(offCentre() <= 2, qPrintable(QString::number(offCentre())));

        // Dragged by its title: it keeps its place when it grows again.
        QWidget *title = child.titlePanel();
        // A drag from (20, 10) to (80, 60) in title-panel coordinates moves the window 60 right
        // and 50 down.
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseMove(title, QPoint(80, 60));
        QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(80, 60));
        const QPoint placed = child.pos();
        child.resize(520, 460);
        QCOMPARE(child.pos(), placed);
    }

    void seamAnswersWithoutADialog()
    {
        QStringList seen;
        // Records title, text and kind, and answers "S" without any dialog opening.
        Prompts::setHandler([&](const PromptRequest &r) -> std::optional<QString> {
            seen << r.title + u"|"_s + r.text + u"|"_s + r.messageKind;
            return u"S"_s;
        });
        QCOMPARE(Mensagem(u"ATENÇÃO"_s, u"Deseja Excluir Esse Registro ?"_s, u"2"_s), u"S"_s);
        QCOMPARE(seen, QStringList{u"ATENÇÃO|Deseja Excluir Esse Registro ?|2"_s});
    }

    void columnFitting()
    {
        // Titles 40, 60, 20 px; spare shared 30:0:10; lines add 1 px each.
        QCOMPARE(fitColumnWidths({40, 60, 20}, {30, 0, 10}, 403, 420, 60, true, false),
                 (QList<int>{40 + 280 * 30 / 40, 60, 20 + 280 * 10 / 40}));
        // Row indicator takes 11 px; a negative spare shrinks.
        QCOMPARE(fitColumnWidths({100, 100}, {1, 1}, 191, 200, 60, false, true), (QList<int>{90, 90}));
        // No weights at all: equal shares of the grid less six "A".
        QCOMPARE(fitColumnWidths({10, 10, 10}, {0, 0, 0}, 300, 320, 20, true, false), (QList<int>{100, 100, 100}));
    }

    void titledWindowTitle()
    {
        TitledWindow w(u"Configuração da Rede"_s);
        const test::WindowDriver d(&w);
        QCOMPARE(w.windowTitle(), u"Configuração da Rede"_s);
        w.setTitle(u"Outro"_s);
        QCOMPARE(w.windowTitle(), u"Outro"_s);
        QCOMPARE(d.label(TitledWindow::Names::titleLabel), u"Outro"_s);
        // The window draws its own title panel, so it has no system frame.
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    }

    void setupRede_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("answer"); // to the question before a typed address is replaced; empty: none
        QTest::newRow("servidor replaces a typed address when told so")
            << u"10.0.0.5"_s << true << u"192.168.1.9"_s << u"127.0.0.1"_s << u"S"_s;
        QTest::newRow("servidor keeps the window on Não") << u"10.0.0.5"_s << true << u"10.255.255.1"_s
                                                          << u"10.0.0.5"_s << u"N"_s;
        QTest::newRow("servidor keeps its own address with a port")
            << QString() << true << u"127.0.0.1/3051"_s << u"127.0.0.1/3051"_s << QString();
        QTest::newRow("servidor with nothing typed") << QString() << true << QString() << u"127.0.0.1"_s << QString();
        QTest::newRow("terminal writes as typed") << QString() << false << u" 10.0.0.7 "_s << u" 10.0.0.7 "_s
                                                  << QString();
        QTest::newRow("terminal writes even empty") << u"10.0.0.5"_s << false << QString() << QString() << QString();
    }
    void setupRede()
    {
        QFETCH(QString, stored);
        QFETCH(bool, servidor);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, answer);
        test::TempHome home;
        if (!stored.isEmpty())
            writeSettingsFile(home.settingsFile(), stored);
        test::PromptAnswers prompts;
        if (!answer.isEmpty())
            prompts.answer(answer);
        TFormSetupRede w(home.settingsFile());
        const test::WindowDriver d(&w);
        auto *edit = d.find<QLineEdit>(TFormSetupRede::Names::serverAddress);
        QCOMPARE(edit->text(), stored);
        // A stored address of another computer is a terminal's.
        QCOMPARE(d.find<QRadioButton>(TFormSetupRede::Names::terminal)->isChecked(), !stored.isEmpty());
        d.find<QRadioButton>(servidor ? TFormSetupRede::Names::server : TFormSetupRede::Names::terminal)
            ->setChecked(true);
        edit->setText(typed);
        d.click(TFormSetupRede::Names::confirm);
        QStringList messages = prompts.messages();
        if (!answer.isEmpty()) {
            QVERIFY2(messages.value(0).contains(typed) && messages.value(0).contains(u"127.0.0.1"_s),
                     qPrintable(messages.value(0)));
            QCOMPARE(prompts.asked().at(0).messageKind, u"2N"_s);
            messages.removeFirst();
        }
        // Saved in every row except the one answered "N".
        QCOMPARE(w.saved(), answer != u"N"_s);
        QFile f(home.settingsFile());
        if (!w.saved()) {
            QCOMPARE(messages, QStringList());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // When the window stays open nothing more is said, and the file still holds the stored
            // address ("written" equals "stored" in that row). "\r" is removed so either line
            // ending compares equal.
            QCOMPARE(QString::fromLocal8Bit(f.readAll()).remove(u'\r'), written + u"\n"_s);
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).startsWith(u"** IP do Servidor Gravado com sucesso..."_s));
        // What was stored is said.
        QVERIFY2(messages.at(0).contains(written.trimmed().isEmpty() ? u"banco de dados local"_s : written.trimmed()),
                 qPrintable(messages.at(0)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(f.readAll()).remove(u'\r'), written + u"\n"_s);
    }

    void setupRedeWriteFailureKeepsTheWindow()
    {
        test::TempHome home;
        test::PromptAnswers prompts;
        // The folder "missing" is never created, so writing the file fails.
        TFormSetupRede w(home.path() + u"/missing/SetupRede.Ini"_s);
        w.show();
        test::WindowDriver(&w).click(TFormSetupRede::Names::confirm);
        QVERIFY(!w.saved());
        QVERIFY(w.isVisible());
        const QStringList messages = prompts.messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).contains(u"Não foi possível gravar"_s));
    }

    // The note for a server names this program's own folder: the one its
    // settings file (and local database) live in.
    void setupRedeNoteNamesTheProgramsFolder()
    {
        test::TempHome home;
        TFormSetupRede w(settingsFilePath(home.path()));
        const QString note =
            test::WindowDriver(&w).find<QPlainTextEdit>(TFormSetupRede::Names::note)->toPlainText();
        const QStringList lines = note.split(u'\n');
        // The cast is needed because indexOf returns qsizetype.
        const int at = int(lines.indexOf(u"- Excluir os arquivos na pasta"_s));
        QVERIFY2(at >= 0, qPrintable(note));
        // The line after the heading is two spaces and then the home folder's absolute path with
        // native separators.
        QCOMPARE(lines.value(at + 1), u"  "_s + QDir::toNativeSeparators(QDir(home.path()).absolutePath()));
        QVERIFY(!note.contains(u"Corvane"_s, Qt::CaseInsensitive));
        QCOMPARE(lines.value(at + 2), u"     - aliases.conf,  firebird.conf ,  gds32.dll"_s);
    }

    void setupRedeReturnWritesNothing()
    {
        test::TempHome home;
        TFormSetupRede w(home.settingsFile());
        w.show();
        test::WindowDriver(&w).click(TFormSetupRede::Names::cancel);
        // Cancel saves nothing and creates no settings file.
        QVERIFY(!w.saved());
        QVERIFY(!QFile::exists(home.settingsFile()));
    }
};

// QTEST_MAIN builds the QApplication and runs the slots, calling cleanup after each.
QTEST_MAIN(TestMensagem)
#include "test_mensagem.moc"
