// The main window: ribbon, access levels, status band and bar, the board
// built from the database, tile clicks, and the board following another
// workstation.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/cash/cash.h"
#include "core/main/board.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "gui/main/formprincipal.h"
#include "gui/main/statusband.h"
#include "gui/main/ribbon.h"
#include "gui/main/roomboard.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;
using Names = TFormPrincipal::Names;

// Registers TileAction with Qt's meta-type system so a value of it can be stored in a QVariant.
Q_DECLARE_METATYPE(vellamar::TileAction)

namespace {

// One recorded call of the room-window opener that clicks() installs, so the test can check which
// action, room code and room name a tile click asked for.
struct Opened
{
    TileAction action;
    QString code;
    QString nome;
};

} // namespace

// Each test slot gets a fresh database from init(), holding two categories and six rooms, and each
// window is built on the fixture's logon connection, so tests share no rows or windows.
class TestFormPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    // The fixture's own connection, used to change rows behind the window's back, as a room window
    // or another part of the program would.
    Database *m_db = nullptr;
    // The connection every TFormPrincipal here is built on; openCash and readBoardRooms also run
    // on it so they see what the window sees.
    Database *m_logon = nullptr;
    // Collects the messages shown and hands out scripted answers and window scripts; cleanup()
    // drops it before the fixture.
    std::unique_ptr<PromptAnswers> m_prompts;

    // The board is filled by a timer after show(), so this waits up to five seconds for tiles; on
    // timeout it only warns and still returns the window, leaving the calling test's own checks to
    // fail.
    std::unique_ptr<TFormPrincipal> shownWindow()
    {
        auto w = std::make_unique<TFormPrincipal>(*m_logon);
        w->resize(1000, 700);
        w->show();
        // The one-shot timer builds the board just after the showing.
        if (!QTest::qWaitFor([&] { return !w->board()->tiles().isEmpty(); }, 5000))
            qWarning("the board was not built");
        // Gives events queued behind the first build time to run before the test starts clicking
        // or comparing.
        QTest::qWait(50);
        return w;
    }

    // Finds a tile's picture label by its object name, for example IMG0001; it can return null,
    // which followsAnotherWorkstation relies on while waiting for a new room.
    QLabel *picture(TFormPrincipal &w, const QString &name)
    {
        return w.board()->pictureNamed(name);
    }

private slots:
    // session() is process-wide, so operator, level, server address and current room are reset
    // here; otherwise a level set by accessLevels or a room set by clicks would carry into the
    // next test.
    void init()
    {
        m_fx = std::make_unique<LogonFixture>();
        m_db = m_fx->db.get();
        m_logon = &m_fx->logon;
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        session().serverAddress.clear();
        session().currentRoom.clear();
        m_prompts = std::make_unique<PromptAnswers>();
        m_db->exec(u"insert into categoria (id, nome) values (1, 'STANDARD')"_s);
        m_db->exec(u"insert into categoria (id, nome) values (2, 'LUXO')"_s);
        // Rows are (codigo, nome, categoria, bloqueado). The tests read the states as 0 free, 1
        // occupied, 2 cleaning, 3 maintenance, 7 shown as free. Code '12' is unpadded and 0013 has
        // a null state, to cover those two cases.
        const char *rooms[] = {"('0001', 'UM', 1, 0)",   "('0002', 'DOIS', 1, 1)", "('0003', 'TRES', 1, 2)",
                               "('0004', 'QUATRO', 1, 3)", "('12', 'DOZE', 2, 7)",  "('0013', 'TREZE', 2, null)"};
        for (const char *r : rooms)
            m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values "_s + QString::fromLatin1(r));
        // liveHeartbeatMs() returns a writable value, set here before any window of the test is
        // built.
        TFormPrincipal::liveHeartbeatMs() = 0;
    }
    void cleanup()
    {
        // The prompt answers go first, before the database fixture they were used with.
        m_prompts.reset();
        m_fx.reset();
    }

    // The window is only built, not shown, so this checks what the constructor lays out. Groups
    // with no caption and no buttons appear as "Principal/: ".
    void ribbonLayout()
    {
        TFormPrincipal w(*m_logon);
        Ribbon *r = w.ribbon();
        QCOMPARE(w.windowTitle(), u"Vellamar"_s);
        const QStringList tabs = {u"Principal"_s, u"Cadastro"_s, u"Estoque"_s, u"Configuração"_s};
        QCOMPARE(r->tabCount(), 4);
        QStringList layout;
        for (int t = 0; t < r->tabCount(); ++t) {
            QCOMPARE(r->tabCaption(t), tabs[t]);
            for (RibbonGroup *g : r->groups(t)) {
                QStringList captions;
                for (QToolButton *b : g->buttons())
                    captions << b->text();
                // Each entry reads "tab/group: button texts", so one list compare checks the order
                // of tabs, groups and buttons together.
                layout << tabs[t] + u"/"_s + g->caption() + u": "_s + captions.join(u", "_s);
            }
        }
        const QStringList expected = {
            u"Principal/: "_s,
            u"Principal/Relatórios: Imprimir Caixa, Abrir Fechar Caixa, Movimento Financeiro, Reserva por convênio, "
            "Mapa de Reserva"_s,
            u"Principal/: "_s,
            u"Principal/Saida: Sair do Sistema"_s,
            u"Cadastro/: "_s,
            u"Cadastro/Dependências: Cadastro Quarto, Tipos de Quartos"_s,
            u"Cadastro/Cadastros: Cadastro Clientes, Cadastro Fornecedor, Cadastro Usúario, Cadastro Empresa, "
            "Tipos de Pagamentos, Tipo Convenios , Sair do Sistema"_s,
            u"Estoque/Controle do Estoque: Cadastro Produto, Movimenta Estoque, Grupo Produtos"_s,
            u"Estoque/Relatórios do Estoque: Relatório Estoque Atual, Ficha do Produto, Sair do Sistema"_s,
            u"Configuração/Configuração: Configuração de Tempo e Cobrança, Configura Rede (IP Servidor), "
            "Logs do Sistema, Backup, Restaurar, Pasta do Backup, Proteger servidor, Encerrar senha padrão, "
            "Sair do Sistema"_s,
        };
        QCOMPARE(layout, expected);
        QCOMPARE(w.command(Names::cashCommand)->text(), u"Abrir Fechar Caixa"_s);
        // Looking up the exit button by the upper-cased name must still find it.
        QCOMPARE(w.command(QString(Names::exitCommand).toUpper())->text(), u"Sair do Sistema"_s);

        // The command no group shows.
        QToolButton *ocupacao = w.command(Names::occupancyMapCommand);
        QVERIFY(ocupacao);
        // items() holds only buttons placed in a group; the occupancy map command exists but sits
        // in none.
        QVERIFY(!r->items().contains(ocupacao));
        // The trailing space is part of the button's text, as the layout list also shows.
        QCOMPARE(w.command(Names::agreementTypesCommand)->text(), u"Tipo Convenios "_s);

        // Every command of the ribbon opens its window now.
        for (QToolButton *b : r->items())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(w.command(Names::reservationMapCommand)->isEnabled()); // "Mapa de Reserva" opens the map
        QVERIFY(w.command(Names::logCommand)->isEnabled());            // "Logs do Sistema" opens the log
        QVERIFY(w.command(Names::cashReportCommand)->isEnabled());     // "Imprimir Caixa" opens its window
        // A new window opens on the first tab.
        QCOMPARE(r->currentTab(), 0);
    }

    void accessLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }
    void accessLevels()
    {
        QFETCH(int, level);
        session().operatorLevel = level;
        auto w = shownWindow();
        // allCommands() counts one more than the ribbon's items, the occupancy map command that no
        // group holds.
        QCOMPARE(w->allCommands().size(), w->ribbon()->items().size() + 1); // "Mapa de Ocupação" is in no group
        for (QToolButton *b : w->allCommands()) {
            const QString n = b->objectName();
            bool expected;
            // Level 1 gets only the cash and exit commands. For other levels the test defers to
            // commandAvailable(), so it checks that the buttons agree with the window's own rule
            // rather than with a fixed list.
            if (level == 1)
                expected = n == Names::cashCommand || n == Names::exitCommand;
            else
                expected = w->commandAvailable(n);
            QVERIFY2(b->isEnabled() == expected, qPrintable(n));
        }
        // The other "Sair do Sistema" buttons are closed to a cash operator.
        QCOMPARE(w->command(Names::registriesExitCommand)->isEnabled(), level != 1);
        QCOMPARE(w->command(Names::settingsExitCommand)->isEnabled(), level != 1);
    }

    void statusBandAndBar()
    {
        TFormPrincipal before(*m_logon);
        const WindowDriver b(&before);
        // Before showing, the operator label still holds its placeholder and the keyboard label
        // already shows CAPS.
        QCOMPARE(b.label(Names::operatorName), u"Usuário:"_s);
        QCOMPARE(before.statusBar()->objectName(), Names::statusBar);
        QVERIFY(b.label(Names::keyboardState).contains(u"CAPS"_s));

        auto w = shownWindow();
        const WindowDriver d(w.get());
        QCOMPARE(d.label(Names::operatorName), u"|   Operador: MARIA   | "_s);
        QLabel *status = d.find<QLabel>(Names::statusBand);
        // The band has a fixed height of 83 pixels.
        QCOMPARE(status->height(), 83);
        // Hidden because session().localFallback is false outside localFallbackIsShown.
        QVERIFY(!d.find<QLabel>(Names::localDatabase)->isVisible()); // on the house's database
        // With no cash open the number shows as 0000, the operator is blank and the text is red.
        QCOMPARE(status->text(), u" CAIXA FECHADO         NUMERO: 0000     OPERADOR: "_s);
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::red));
        // A cash of zero reais opened for MARIA; a positive result means it was opened.
        QVERIFY(openCash(*m_logon, 0_reais, session().operatorName) > 0);
        // The band does not notice the new cash by itself here; MostraCaixa() rereads it.
        w->MostraCaixa();
        // The number is read back from the database and formatted with FormataCodigo, so the test
        // does not depend on which number the database hands out.
        const int numero = readCashState(*m_logon).numero;
        QCOMPARE(status->text(), u" CAIXA ABERTO         NUMERO: "_s + FormataCodigo(QString::number(numero))
                                     + u"     OPERADOR: MARIA"_s);
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::white));

        QLabel *keys = d.find<QLabel>(Names::keyboardState);
        QVERIFY(keys->text().endsWith(u"INS"_s));
        // Keys go where the focus is, as from the keyboard.
        QWidget *focus = QApplication::focusWidget();
        // If nothing has focus the key goes to the window itself; Insert switches the label from
        // INS to OVR.
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_Insert);
        QVERIFY(keys->text().endsWith(u"OVR"_s));

        // The bell ends the program.
        QTest::mouseClick(d.find<QLabel>(Names::exitBell), Qt::LeftButton);
        // Clicking the bell label hides the main window.
        QVERIFY(!w->isVisible());
    }

    // A networked workstation working on its own file says so on the band.
    void localFallbackIsShown()
    {
        session().localFallback = true;
        // The guard clears the flag even when a check fails and returns early, since session()
        // outlives this test.
        const auto reset = qScopeGuard([] { session().localFallback = false; });
        auto w = shownWindow();
        const WindowDriver d(w.get());
        auto *note = d.find<QLabel>(Names::localDatabase);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), u"BANCO LOCAL — não é o servidor"_s);
        // The cash line stays whole beside it.
        auto *band = qobject_cast<StatusBand *>(d.find<QLabel>(Names::statusBand));
        // The cash text must start to the right of the note, so the note never covers it.
        QVERIFY(band->textRect().left() > note->geometry().right());
    }

    void boardMatchesLayout()
    {
        auto w = shownWindow();
        RoomBoard *b = w->board();
        QCOMPARE(b->objectName(), RoomBoard::Names::board);
        // The expected layout is computed with the same function, from the same rooms, width and
        // heading height, so only the placement of widgets is under test; tiles are 144 by 96.
        const BoardLayout expected = layoutBoard(readBoardRooms(*m_logon), b->clientWidth(), b->headingHeight());
        const QList<RoomTile *> tiles = b->tiles();
        QCOMPARE(tiles.size(), expected.tiles.size());
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles[i]->geometry(), QRect(expected.tiles[i].x, expected.tiles[i].y, 144, 96));
            QCOMPARE(tiles[i]->pictureIndex(), expected.tiles[i].picture);
        }
        const QList<QLabel *> headings = b->headings();
        QCOMPARE(headings.size(), 2);
        QCOMPARE(headings[0]->text(), u"STANDARD"_s);
        QCOMPARE(headings[1]->text(), u"LUXO"_s);
        // Headings sit at x = 10, at the height the layout gives the second category.
        QCOMPARE(headings[1]->pos(), QPoint(10, expected.headings[1].y));

        // Code 12: label "12", picture IMG0012 showing LIVRE for state 7.
        QLabel *img = picture(*w, u"IMG0012"_s);
        QVERIFY(img);
        // A picture label's parent is its RoomTile.
        auto *tile = qobject_cast<RoomTile *>(img->parentWidget());
        QCOMPARE(tile->codeLabel()->text(), u"12"_s);
        QCOMPARE(tile->pictureIndex(), int(PicLivre));
        QCOMPARE(img->pixmap().size(), QSize(140, 70));
        // The label's "picture" property holds the index shown; room 0004, state 3, shows
        // maintenance.
        QCOMPARE(picture(*w, u"IMG0004"_s)->property("picture").toInt(), int(PicManutencao));

        // "Mapa de Ocupação" builds it again from the database.
        m_db->exec(u"insert into quartos (codigo, categoria) values ('0020', 2)"_s);
        // The inserted room has no name or state; rebuilding from the database adds its tile at
        // once.
        w->rebuildRoomBoard();
        QVERIFY(picture(*w, u"IMG0020"_s));
    }

    void boardTakesKeyboardAfterRibbonCommand_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void boardTakesKeyboardAfterRibbonCommand()
    {
        QFETCH(int, key);
        auto w = shownWindow();
        w->activateWindow();
        // Keyboard focus can only be set in the active window, so the test waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // "Abrir Fechar Caixa" from the keyboard; its window is closed at once.
        bool opened = false;
        // The script runs when the cash window appears; it does nothing, so the window closes at
        // once.
        m_prompts->window(TFormCaixa::Names::window, [&](WindowDriver &) { opened = true; });
        QToolButton *b = w->command(Names::cashCommand);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QTest::keyClick(b, Qt::Key(key));
        QVERIFY(opened);
        // Zero pending scripts shows the cash window really was opened and its script used.
        QCOMPARE(m_prompts->pendingScripts(TFormCaixa::Names::window), 0);
        // After the window closes, focus goes to the board and not back to the ribbon button.
        QTRY_VERIFY(w->board()->hasFocus());
    }

    void clicks_data()
    {
        QTest::addColumn<bool>("cashOpen");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("action"); // -1: refused
        QTest::addColumn<QString>("code");
        const QString closed = u"Caixa Fechado. Abrir primeiro o CAIXA! "_s;
        // With the cash closed every room is refused with the same message, whatever its state,
        // maintenance included.
        for (const char *p : {"IMG0001", "IMG0002", "IMG0003", "IMG0004", "IMG0012", "IMG0013"})
            QTest::addRow("closed %s", p) << false << QString::fromLatin1(p) << closed << -1 << QString();
        QTest::newRow("maintenance") << true << u"IMG0004"_s << u"APARTAMENTO EM MANUTENÇÃO! "_s << -1 << QString();
        QTest::newRow("free") << true << u"IMG0001"_s << QString() << int(TileAction::CheckIn) << u"0001"_s;
        QTest::newRow("occupied") << true << u"IMG0002"_s << QString() << int(TileAction::CheckOut) << u"0002"_s;
        QTest::newRow("cleaning") << true << u"IMG0003"_s << QString() << int(TileAction::Cleaning) << u"0003"_s;
        // The unpadded code '12' comes back padded as 0012.
        QTest::newRow("state 7, code 12") << true << u"IMG0012"_s << QString() << int(TileAction::CheckIn) << u"0012"_s;
        QTest::newRow("null state") << true << u"IMG0013"_s << QString() << int(TileAction::CheckIn) << u"0013"_s;
    }
    void clicks()
    {
        QFETCH(bool, cashOpen);
        QFETCH(QString, picture);
        QFETCH(QString, message);
        QFETCH(int, action);
        QFETCH(QString, code);
        if (cashOpen)
            QVERIFY(openCash(*m_logon, 0_reais, session().operatorName) > 0);
        auto w = shownWindow();
        QList<Opened> opened;
        // This replaces the real room windows. It records the call, then sets the room to state 2
        // as a window would, so the later check can see the board reread after the window.
        w->setRoomWindowOpener([&](TileAction a, const QString &c, const QString &n) {
            opened.append({a, c, n});
            // The window does its work: the room changes state.
            m_db->exec(u"update quartos set bloqueado = 2 where nome = :n"_s, {{"n", n}});
        });
        QTest::mouseClick(this->picture(*w, picture), Qt::LeftButton);
        // A refused click shows its message, and the 50 ms wait gives any late opener call time to
        // show up before checking that none came and no current room was set.
        if (action < 0) {
            QTRY_COMPARE(m_prompts->messages(), QStringList({message}));
            QTest::qWait(50);
            QVERIFY(opened.isEmpty());
            QVERIFY(session().currentRoom.isEmpty());
            return;
        }
        QTRY_COMPARE(opened.size(), 1);
        QVERIFY(m_prompts->asked().isEmpty());
        QCOMPARE(int(opened[0].action), action);
        QCOMPARE(opened[0].code, code);
        // The accepted click stores the padded room code as the session's current room.
        QCOMPARE(session().currentRoom, code);
        // AtualizaQuartos after the window: the picture follows at once.
        QCOMPARE(this->picture(*w, picture)->property("picture").toInt(), int(PicLimpeza));
    }

    void codeLabelDoesNotClick()
    {
        QVERIFY(openCash(*m_logon, 0_reais, session().operatorName) > 0);
        auto w = shownWindow();
        int opened = 0;
        w->setRoomWindowOpener([&](TileAction, const QString &, const QString &) { ++opened; });
        auto *tile = qobject_cast<RoomTile *>(picture(*w, u"IMG0001"_s)->parentWidget());
        // Clicking the code label must not open a room window.
        QTest::mouseClick(tile->codeLabel(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(opened, 0);
        // A click at (2, 2) on the tile itself opens exactly one.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(opened, 1);
    }

    void followsAnotherWorkstation()
    {
        auto w = shownWindow();
        QVERIFY(w->liveBoard());
        // secondConnection gives an independent connection to the same database, standing in for
        // another workstation.
        auto other = secondConnection(*m_db);
        Database &otherLogon = *other;

        other->exec(u"update quartos set bloqueado = 1 where codigo = '0001'"_s);
        // Changes made on that connection must reach the board within two seconds without any call
        // from the test: state 1 shows occupied.
        QTRY_COMPARE_WITH_TIMEOUT(picture(*w, u"IMG0001"_s)->property("picture").toInt(), int(PicOcupado), 2000);

        QVERIFY(openCash(otherLogon, 0_reais, session().operatorName) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(w->statusLine().startsWith(u" CAIXA ABERTO"_s), 2000);

        // A room added elsewhere: the board is built again with it.
        other->exec(u"insert into quartos (codigo, categoria, bloqueado) values ('0030', 1, 3)"_s);
        // A room inserted elsewhere makes the board rebuild; its state 3 shows maintenance.
        QTRY_VERIFY_WITH_TIMEOUT(picture(*w, u"IMG0030"_s) != nullptr, 2000);
        QCOMPARE(picture(*w, u"IMG0030"_s)->property("picture").toInt(), int(PicManutencao));
        // Following the other workstation asks the operator nothing.
        QVERIFY(m_prompts->asked().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, calling init() before and
// cleanup() after each.
QTEST_MAIN(TestFormPrincipal)
#include "test_formprincipal.moc"
