// The board as an operator lives it: live tiles (time since entry, amount
// due so far, cleaning wait) from a fixed clock, the board by keyboard,
// the board at a narrow width, and the status band's line giving way to
// the logo and the bell.
#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/cash/cash.h"
#include "core/main/board.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "gui/app/style.h"
#include "gui/main/glancestrip.h"
#include "gui/main/ribbon.h"
#include "gui/main/roomboard.h"
#include "gui/main/statusband.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

const QDateTime Now(QDate(2026, 3, 10), QTime(12, 16, 0));

} // namespace

class TestBoardTiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogonFixture> m_fx;
    Database *m_db = nullptr;
    std::unique_ptr<PromptAnswers> m_prompts;
    QDateTime m_now;

    std::unique_ptr<TFormPrincipal> shownWindow(int width = 1000, int height = 700)
    {
        auto w = std::make_unique<TFormPrincipal>(m_fx->logon);
        w->resize(width, height);
        w->show();
        if (!QTest::qWaitFor([&] { return w->board()->tileCount() > 0; }, 5000))
            qWarning("the board was not built");
        QTest::qWait(50);
        return w;
    }

    void addRooms(int count, int categories = 1)
    {
        for (int c = 1; c <= categories; ++c)
            m_db->exec(u"insert into categoria (id, nome, valor, adcional) values (:id, :nome, 40, 10)"_s,
                       {{"id", c}, {"nome", u"CATEGORIA %1"_s.arg(c)}});
        for (int i = 1; i <= count; ++i)
            m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values (:c, :n, :cat, 0)"_s,
                       {{"c", fourDigits(i)}, {"n", u"QUARTO %1"_s.arg(i)}, {"cat", 1 + (i - 1) % categories}});
    }

    void setUp(bool server)
    {
        if (server)
            VELLAMAR_REQUIRE_SERVER();
        m_fx = std::make_unique<LogonFixture>(server ? testServer() : QString());
        m_db = m_fx->db.get();
        m_now = Now;
        // The board's tiles, and everything else, read the time from here.
        clock::set([this] { return m_now; });
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        session().serverAddress.clear();
        session().currentRoom.clear();
        m_prompts = std::make_unique<PromptAnswers>();
        TFormPrincipal::liveHeartbeatMs() = 0;
    }

private slots:
    void cleanup()
    {
        clock::set({});
        m_prompts.reset();
        m_fx.reset();
    }

    void liveTiles_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void liveTiles()
    {
        QFETCH(bool, server);
        setUp(server);
        addRooms(4);
        m_db->exec(u"update empresa set tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = '2026-03-10', iniciahora = '10:00:00', nota = 77, "
                   "hospede = 'ABC1D23' where codigo = '0001'"_s);
        m_db->exec(u"update quartos set bloqueado = 2, limpezadesde = '2026-03-10 11:35:10' where codigo = '0002'"_s);
        m_db->exec(u"update quartos set bloqueado = 2 where codigo = '0003'"_s); // cleaning, moment unknown
        auto w = shownWindow();
        const WindowDriver d(w.get());

        auto *occupied = d.find<RoomTile>(u"Quarto0001"_s);
        QCOMPARE(occupied->timeText(), u"02:16"_s);
        const QString tip = occupied->toolTip();
        for (const QString &want : {u"Entrada: 10/03/26 10:00"_s, u"Valor até agora: R$ 50,00 (03 hora(s))"_s,
                                    u"Nota: 0077"_s, u"Hóspede/placa: ABC1D23"_s})
            QVERIFY2(tip.contains(want), qPrintable(tip));
        QCOMPARE(occupied->accessibleName(), u"Quarto 0001 OCUPADO"_s);
        QVERIFY2(occupied->accessibleDescription().contains(u"há 02:16"_s), qPrintable(occupied->accessibleDescription()));
        // The time is drawn inside the tile, clear of the centred code.
        QVERIFY(occupied->rect().contains(RoomTile::timeRect()));
        const QRect code = occupied->codeLabel()->geometry();
        const int codeWidth = occupied->codeLabel()->fontMetrics().horizontalAdvance(occupied->codeLabel()->text());
        QFont timeFont = QApplication::font();
        timeFont.setBold(true);
        timeFont.setPointSize(9);
        QVERIFY(code.center().x() + codeWidth / 2
                < RoomTile::timeRect().right() - QFontMetrics(timeFont).horizontalAdvance(u"02:16"_s));
        // ...and is painted there: the tile's picture differs from the same tile without it.
        const QImage with = occupied->grab().toImage();
        occupied->setTexts(TileTexts{});
        const QImage without = occupied->grab().toImage();
        QVERIFY(with.copy(RoomTile::timeRect()) != without.copy(RoomTile::timeRect()));
        w->board()->refreshTimes();
        QCOMPARE(occupied->timeText(), u"02:16"_s);

        QCOMPARE(d.find<RoomTile>(u"Quarto0002"_s)->timeText(), u"00:40"_s);
        QVERIFY(d.find<RoomTile>(u"Quarto0002"_s)->toolTip().contains(u"Aguardando limpeza há 00:40"_s));
        QCOMPARE(d.find<RoomTile>(u"Quarto0003"_s)->timeText(), QString());
        QCOMPARE(d.find<RoomTile>(u"Quarto0003"_s)->toolTip(), QString());
        QCOMPARE(d.find<RoomTile>(u"Quarto0004"_s)->timeText(), QString());

        // A minute later the timer recomputes, and reads nothing.
        QTimer *minute = w->board()->minuteTimer();
        QVERIFY(minute->isActive());
        QVERIFY(minute->remainingTime() <= 60100);
        const qint64 statements = m_db->statementCount();
        m_now = m_now.addSecs(60);
        minute->start(0);
        QTRY_COMPARE(d.find<RoomTile>(u"Quarto0001"_s)->timeText(), u"02:17"_s);
        QCOMPARE(d.find<RoomTile>(u"Quarto0002"_s)->timeText(), u"00:41"_s);
        QCOMPARE(m_db->statementCount(), statements);
        QTRY_VERIFY(minute->remainingTime() > 1000); // waiting for the next minute again

        // Building the board is one statement for every tile's texts.
        const qint64 beforeBuild = m_db->statementCount();
        w->rebuildRoomBoard();
        QCOMPARE(m_db->statementCount() - beforeBuild, qint64(1));
        QCOMPARE(d.find<RoomTile>(u"Quarto0001"_s)->timeText(), u"02:17"_s);

        // A room taken elsewhere: the refresh after a tile's window shows it
        // with its time at once.
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = '2026-03-10', iniciahora = '12:00:00', nota = 78 "
                   "where codigo = '0004'"_s);
        w->AtualizaQuartos();
        QCOMPARE(d.find<RoomTile>(u"Quarto0004"_s)->timeText(), u"00:17"_s);
        QVERIFY(d.find<RoomTile>(u"Quarto0004"_s)->toolTip().contains(u"Nota: 0078"_s));
        // ...and a room released loses its time.
        m_db->exec(u"update quartos set bloqueado = 0, limpezadesde = null where codigo = '0002'"_s);
        w->AtualizaQuartos();
        QCOMPARE(d.find<RoomTile>(u"Quarto0002"_s)->timeText(), QString());
        QCOMPARE(d.find<RoomTile>(u"Quarto0002"_s)->toolTip(), QString());
    }

    void keyboard()
    {
        setUp(false);
        addRooms(14);
        m_db->exec(u"insert into quartos (codigo, nome, categoria, bloqueado) values ('12A', 'LETRA', 1, 0)"_s);
        QVERIFY(openCash(m_fx->logon, 0_reais, session().operatorName) > 0);
        auto w = shownWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        RoomBoard *board = w->board();
        // The board has the keyboard once it is built.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
        QStringList opened;
        w->setRoomWindowOpener([&](TileAction, const QString &code, const QString &) { opened << code; });
        auto keys = [&](const QString &text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        auto key = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

        // A code and Enter act as a click on that tile.
        keys(u"5"_s);
        QCOMPARE(board->typedCode(), u"5"_s);
        QVERIFY(w->findChild<QLabel *>(RoomBoard::Names::typedCode)->isVisible());
        key(Qt::Key_Return);
        QTRY_COMPARE(opened, QStringList{u"0005"_s});
        QCOMPARE(board->typedCode(), QString());
        keys(u"0012"_s);
        key(Qt::Key_Enter);
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.last(), u"0012"_s);
        keys(u"12a"_s); // a code as stored, letters included
        key(Qt::Key_Return);
        QTRY_COMPARE(opened.size(), 3);
        QCOMPARE(session().currentRoom, u"0000"_s); // not a number: the tile's tag is 0
        // A code no room has opens nothing; Backspace mends a typing slip.
        keys(u"99"_s);
        key(Qt::Key_Return);
        keys(u"77"_s);
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        keys(u"3"_s);
        key(Qt::Key_Return);
        QTRY_COMPARE(opened.size(), 4);
        QCOMPARE(opened.last(), u"0003"_s);

        // Arrows move a visible focus between tiles; Enter and Space click.
        QList<RoomTile *> tiles = board->tiles();
        QFrame *frame = w->findChild<QFrame *>(RoomBoard::Names::focusFrame);
        QVERIFY(frame);
        key(Qt::Key_Home);
        QCOMPARE(board->currentTile(), tiles[0]);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->geometry().contains(tiles[0]->geometry()));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        QCOMPARE(board->currentTile(), tiles[2]);
        QVERIFY(frame->geometry().contains(tiles[2]->geometry()));
        QVERIFY(tiles[2]->property("atual").toBool());
        QVERIFY(!tiles[0]->property("atual").toBool());
        key(Qt::Key_Down);
        RoomTile *below = board->currentTile();
        QCOMPARE(below->x(), tiles[2]->x());
        QVERIFY(below->y() > tiles[2]->y());
        key(Qt::Key_Return);
        QTRY_COMPARE(opened.size(), 5);
        QCOMPARE(opened.last(), below->code4());
        key(Qt::Key_Up);
        key(Qt::Key_Left);
        QCOMPARE(board->currentTile(), tiles[1]);
        key(Qt::Key_Space);
        QTRY_COMPARE(opened.size(), 6);
        QCOMPARE(opened.last(), u"0002"_s);
        key(Qt::Key_End);
        QCOMPARE(board->currentTile(), tiles.last());

        // The focus is shown only while the board has the keyboard.
        w->ribbon()->setFocus();
        QVERIFY(!frame->isVisible());
        board->setFocus();
        QVERIFY(frame->isVisible());

        // Tab from the board reaches the ribbon's tab row; Right chooses a
        // tab, Tab goes on to its first command, and around to the board.
        QTabBar *tabs = w->ribbon()->tabBar();
        key(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tabs));
        const int config = tabs->count() - 1;
        for (int i = 0; i < config; ++i)
            key(Qt::Key_Right);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), u"Configuração"_s);
        key(Qt::Key_Tab);
        QWidget *first = QApplication::focusWidget();
        QVERIFY(qobject_cast<QToolButton *>(first));
        QVERIFY(first->isVisible());
        QVERIFY(w->ribbon()->groups(config).first()->isAncestorOf(first));
        for (int i = 0; i < 40 && QApplication::focusWidget() != board; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
    }

    void narrowBoard_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("690") << 690;
        QTest::newRow("780, the scroll bar takes a column") << 780;
        QTest::newRow("1000") << 1000;
    }
    void narrowBoard()
    {
        QFETCH(int, width);
        setUp(false);
        addRooms(40, 2);
        auto w = shownWindow(width, 600);
        RoomBoard *board = w->board();
        QCOMPARE(w->width(), width);
        QCOMPARE(board->width(), width);
        QTest::qWait(50);
        QWidget *viewport = board->viewport();
        QWidget *content = board->widget();
        // Taller than the board: the vertical scroll bar reaches the rest.
        QVERIFY(board->verticalScrollBar()->isVisible());
        QVERIFY(content->width() <= viewport->width());
        QCOMPARE(board->horizontalScrollBar()->maximum(), 0);
        for (RoomTile *t : board->tiles()) {
            // Every tile whole across the visible width...
            QVERIFY2(t->geometry().right() < viewport->width(),
                     qPrintable(u"%1 ends at %2 of %3"_s.arg(t->objectName()).arg(t->geometry().right())
                                    .arg(viewport->width())));
            QVERIFY(t->geometry().left() >= 0);
            QVERIFY(content->rect().contains(t->geometry()));
        }
        // ...and the last one brought into view by scrolling.
        RoomTile *last = board->tiles().last();
        board->ensureWidgetVisible(last);
        const QRect shown(last->mapTo(viewport, QPoint(0, 0)), last->size());
        QVERIFY(viewport->rect().contains(shown));
        // The rows use the width there is.
        const int perRow = columnsPerRow(viewport->width());
        QCOMPARE(board->tiles().at(perRow - 1)->y(), board->tiles().at(0)->y());
    }

    // A board of many rooms: every tile's texts are worked out, the widgets
    // of the tiles out of sight come when they are scrolled to or asked for.
    void manyRooms()
    {
        setUp(false);
        addRooms(400, 4);
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = '2026-03-10', iniciahora = '11:00:00'"_s);
        auto w = shownWindow();
        RoomBoard *board = w->board();
        QCOMPARE(board->tileCount(), 400);
        QVERIFY(board->createdTileCount() < 400);
        for (int i = 0; i < board->tileCount(); ++i)
            QVERIFY(board->tileTextsAt(i).toolTip.contains(u"Permanência: 01:16"_s));
        // Scrolled to the end: the last tiles are there, with their texts.
        board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
        const QRect view(board->widget()->mapFrom(board->viewport(), QPoint(0, 0)), board->viewport()->size());
        auto *last = board->widget()->findChild<RoomTile *>(u"Quarto0400"_s);
        QVERIFY(last);
        QVERIFY(view.intersects(last->geometry()));
        QCOMPARE(last->timeText(), u"01:16"_s);
        // Asked for by name, a tile out of sight is made at once.
        board->verticalScrollBar()->setValue(0);
        QVERIFY(board->pictureNamed(u"IMG0399"_s));
        // The keyboard reaches a room out of sight and opens it.
        QVERIFY(openCash(m_fx->logon, 0_reais, session().operatorName) > 0);
        QStringList opened;
        w->setRoomWindowOpener([&](TileAction, const QString &code, const QString &) { opened << code; });
        board->setFocus();
        QTest::keyClicks(board, u"398"_s);
        QTest::keyClick(board, Qt::Key_Return);
        QTRY_COMPARE(opened, QStringList{u"0398"_s});
        QVERIFY(board->verticalScrollBar()->value() > 0);
        QCOMPARE(board->currentTile()->code4(), u"0398"_s);
        // Every tile still answers by name for whoever looks them all up.
        QCOMPARE(board->tiles().size(), 400);
        QCOMPARE(board->createdTileCount(), 400);
    }

    void statusBandElides_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("690") << 690 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    void statusBandElides()
    {
        QFETCH(int, width);
        QFETCH(bool, elided);
        setUp(false);
        addRooms(2);
        session().operatorName = u"MARIA APARECIDA DA CONCEIÇÃO FERREIRA"_s;
        QVERIFY(openCash(m_fx->logon, 0_reais, session().operatorName) > 0);
        auto w = shownWindow(width, 600);
        QCOMPARE(w->width(), width);
        const WindowDriver d(w.get());
        auto *band = d.find<StatusBand>(TFormPrincipal::Names::statusBand);
        QLabel *logo = d.find<QLabel>(TFormPrincipal::Names::logo);
        QLabel *bell = d.find<QLabel>(TFormPrincipal::Names::exitBell);
        // The line itself is whole; what is drawn gives way.
        QVERIFY(band->text().endsWith(session().operatorName));
        QCOMPARE(band->shownText() != band->text(), elided);
        if (elided)
            QVERIFY(band->shownText().endsWith(u"…"_s));
        const QRect text = band->textRect();
        QVERIFY(!text.intersects(logo->geometry()));
        QVERIFY(!text.intersects(bell->geometry()));
        QVERIFY(band->fontMetrics().horizontalAdvance(band->shownText()) <= text.width());
        QVERIFY(band->rect().contains(logo->geometry()));
        QVERIFY(band->rect().contains(bell->geometry()));
    }

    // The strip under the band: the board's figures, following the minute
    // and the changes the board learns of, and every figure in sight at a
    // narrow width.
    void glanceStrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("690") << 690;
        QTest::newRow("1280") << 1280;
    }
    void glanceStrip()
    {
        using Names = GlanceStrip::Names;
        QFETCH(int, width);
        setUp(false);
        QVERIFY(applyStyle(*qApp)); // the program's own look, as the operator sees it
        addRooms(5);
        m_db->exec(u"update empresa set tipotaxa = 1, toleranca = 1"_s);
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = '2026-03-10', iniciahora = '10:00:00' "
                   "where codigo = '0001'"_s);
        m_db->exec(u"update quartos set bloqueado = 2 where codigo = '0002'"_s);
        m_db->exec(u"update quartos set bloqueado = 3 where codigo = '0003'"_s);
        // One product short of stock (2 of a minimum of 6), one with enough.
        m_db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL, MINIMO) "
                   "values (1, 1, 'AGUA', 4, 2, 6)"_s);
        m_db->exec(u"insert into PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL, MINIMO) "
                   "values (2, 2, 'CERVEJA', 8, 30, 6)"_s);
        auto w = shownWindow(width, 600);
        const WindowDriver d(w.get());
        auto *strip = d.find<GlanceStrip>(Names::strip);
        // The whole captions when they fit, the short ones otherwise.
        QCOMPARE(strip->compact(), strip->sizeHint().width() > strip->width());
        const auto shows = [&](const QString &name, const QString &value) {
            const QString text = d.find<QLabel>(name)->text();
            return text.endsWith(u": "_s + value);
        };
        QVERIFY(shows(Names::freeRooms, u"2"_s));
        QVERIFY(shows(Names::occupiedRooms, u"1"_s));
        QVERIFY(shows(Names::cleaningRooms, u"1"_s));
        QVERIFY(shows(Names::maintenanceRooms, u"1"_s));
        QVERIFY(shows(Names::reservedToday, u"0"_s));
        QVERIFY(shows(Names::occupancy, u"25%"_s));         // 1 of the 4 not in maintenance
        QVERIFY(shows(Names::houseBalance, u"R$ 50,00"_s)); // 2h16: 3 hours, 40 + 10
        QVERIFY(shows(Names::lowStock, u"1"_s));
        QCOMPARE(d.find<QLabel>(Names::lowStock)->accessibleName(), u"Estoque baixo: 1"_s);
        QVERIFY(strip->accessibleDescription().endsWith(u", estoque baixo 1"_s));
        QCOMPARE(d.find<QLabel>(Names::houseBalance)->accessibleName(), u"Saldo na casa: R$ 50,00"_s);
        // Every figure in sight, inside the strip, none over another.
        QRect previous;
        for (QLatin1StringView name :
             {Names::freeRooms, Names::occupiedRooms, Names::cleaningRooms, Names::maintenanceRooms,
              Names::reservedToday, Names::occupancy, Names::lowStock, Names::houseBalance}) {
            QLabel *label = d.find<QLabel>(name);
            QVERIFY2(label->isVisible(), name.data());
            const QRect r = label->geometry();
            QVERIFY2(strip->rect().contains(r), name.data());
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= r.width(), name.data());
            QVERIFY(!r.intersects(previous));
            previous = r;
        }

        // The figures are drawn light on the dark strip, where they can be read.
        {
            QLabel *saldo = d.find<QLabel>(Names::houseBalance);
            const QImage strip = w->grab(QRect(saldo->mapTo(w.get(), QPoint(0, 0)), saldo->size())).toImage();
            int light = 0;
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x)
                    light += qGray(strip.pixel(x, y)) > 200;
            QVERIFY2(light > 20, "the balance is not drawn light on the strip");
            QVERIFY(qGray(strip.pixel(0, 0)) < 80); // on the dark band
        }

        // The minute: a stay owes more, nothing is read.
        const qint64 statements = m_db->statementCount();
        m_now = m_now.addSecs(60 * 60); // 3h16: 4 hours
        w->board()->minuteTimer()->start(0);
        QTRY_VERIFY(shows(Names::houseBalance, u"R$ 60,00"_s));
        QCOMPARE(m_db->statementCount(), statements);

        // A check-in elsewhere reaches the strip with the board's refresh.
        m_db->exec(u"update quartos set bloqueado = 1, iniciadata = '2026-03-10', iniciahora = '13:00:00' "
                   "where codigo = '0004'"_s);
        w->AtualizaQuartos();
        QVERIFY(shows(Names::occupiedRooms, u"2"_s));
        QVERIFY(shows(Names::freeRooms, u"1"_s));
        QVERIFY(shows(Names::occupancy, u"50%"_s));
        QVERIFY(shows(Names::houseBalance, u"R$ 100,00"_s)); // 60 + the minimum 40
        QCOMPARE(strip->glance().occupied, 2);
        QVERIFY(strip->accessibleDescription().contains(u"ocupados 2"_s));

        // Stock bought: once counted again (a command's window closed), the
        // warning goes.
        m_db->exec(u"update PRODUTOS set ESTGERAL = 12 where ID = 1"_s);
        w->refreshStockWarning(true);
        QVERIFY(!d.find<QLabel>(Names::lowStock)->isVisible());
        QCOMPARE(strip->belowMinimum(), 0);
    }
};

QTEST_MAIN(TestBoardTiles)
#include "test_boardtiles.moc"
