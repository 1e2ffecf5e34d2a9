// The reservation map driven by object name on a real database: opening at
// today, moving by fifteen days, selecting, reserving one day or a range,
// the reserved-cell message, cancelling, the refusals, and a reservation
// made elsewhere meanwhile.
#include "core/app/database.h"
#include "core/app/session.h"
#include "core/main/reservations.h"
#include "gui/app/prompts.h"
#include "gui/main/formprincipal.h"
#include "gui/main/frmhotelmap.h"
#include "gui/main/hotelmapgrid.h"
#include "gui/main/roomboard.h"
#include "support/dbfixture.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace vellamar;
using namespace vellamar::gui;
using namespace vellamar::test;

namespace {

const QColor Free(200, 255, 200);
const QColor Reserved(255, 200, 200);

} // namespace

class TestHotelMap : public QObject
{
    Q_OBJECT
    std::unique_ptr<LogonFixture> m_fx;
    std::unique_ptr<PromptAnswers> m_prompts;
    QDate m_today = QDate::currentDate();

    Database &db() { return *m_fx->db; }

    int roomId(const QString &code)
    {
        return variantInt(db().scalar(u"select ID from QUARTOS where CODIGO = :c"_s, {{"c", code}}));
    }

    void clickCell(TFrmHotelMap &w, int room, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        HotelMapGrid *g = w.grid();
        g->ensureVisible(room, column);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->cellRect(room, column).center());
    }

    QColor colourOf(TFrmHotelMap &w, int room, int column)
    {
        HotelMapGrid *g = w.grid();
        g->ensureVisible(room, column);
        const QImage img = g->viewport()->grab().toImage();
        // A point off the cell's centre line, away from a guest's name.
        const QRect r = g->cellRect(room, column);
        return img.pixelColor(r.right() - 3, r.top() + 3);
    }

    int activeCount()
    {
        return variantInt(db().scalar(u"select count(*) from RESERVATION where STATUS = 'ACTIVE'"_s));
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void init()
    {
        VELLAMAR_LOGON_FIXTURE(m_fx);
        for (const char *code : {"0001", "0002", "0003"})
            db().exec(u"insert into QUARTOS (CODIGO, NOME, BLOQUEADO) values (:c, 'Q', 0)"_s,
                      {{"c", QString::fromLatin1(code)}});
        m_prompts = std::make_unique<PromptAnswers>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_fx.reset();
    }

    void opensAtTodayAndMovesByFifteenDays()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        WindowDriver d(w.get());
        QCOMPARE(w->startDate(), m_today);
        QCOMPARE(d.find<QDateEdit>(TFrmHotelMap::Names::startDate)->date(), m_today);
        QCOMPARE(w->rooms().size(), 3);
        QCOMPARE(w->rooms()[0].code, u"0001"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->grid()));

        reservations::reserve(db(), roomId(u"0002"_s), u"Futuro"_s, m_today.addDays(16), m_today.addDays(16));
        d.click(TFrmHotelMap::Names::nextDays);
        QCOMPARE(w->startDate(), m_today.addDays(15));
        QCOMPARE(d.find<QDateEdit>(TFrmHotelMap::Names::startDate)->date(), m_today.addDays(15));
        QCOMPARE(w->spans().size(), 1);
        QCOMPARE(colourOf(*w, 1, 2), Reserved);
        QCOMPARE(colourOf(*w, 1, 1), Free);
        d.click(TFrmHotelMap::Names::previousDays);
        d.click(TFrmHotelMap::Names::previousDays);
        QCOMPARE(w->startDate(), m_today.addDays(-15));
        QCOMPARE(w->spans().size(), 0);
        d.click(TFrmHotelMap::Names::today);
        QCOMPARE(w->startDate(), m_today);
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    void reserveShowCancel()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        WindowDriver d(w.get());

        // Nothing selected: both buttons ask for a cell first.
        d.click(TFrmHotelMap::Names::reserve);
        d.click(TFrmHotelMap::Names::cancelReservation);
        QCOMPARE(m_prompts->messages(), QStringList({u"Selecione um quarto e um dia no mapa."_s,
                                                     u"Selecione um quarto e um dia no mapa."_s}));
        m_prompts->clearMessages();

        // A free cell: selected, no message; reserved as typed.
        clickCell(*w, 2, 3);
        QCOMPARE(w->grid()->selRoom(), 2);
        QCOMPARE(w->grid()->selDate(), m_today.addDays(2));
        QCOMPARE(m_prompts->messages(), QStringList());
        d.click(TFrmHotelMap::Names::cancelReservation);
        QCOMPARE(m_prompts->messages(), QStringList{u"Não há reserva para esse dia."_s});
        m_prompts->clearMessages();
        m_prompts->answer(u"Ana Souza"_s);
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(m_prompts->asked().last().text, u"Nome do hóspede:"_s);
        QCOMPARE(activeCount(), 1);
        QCOMPARE(w->grid()->selRoom(), 2); // the selection stays
        QCOMPARE(colourOf(*w, 2, 3), Reserved);
        QCOMPARE(colourOf(*w, 2, 4), Free);

        // The reserved cell tells who and when; reserving it again is refused.
        m_prompts->clearMessages();
        clickCell(*w, 2, 3);
        const QString day = m_today.addDays(2).toString(u"dd/MM"_s);
        QCOMPARE(m_prompts->messages(), QStringList{u"Hóspede: Ana Souza\r\nPeríodo: %1 a %1"_s.arg(day)});
        m_prompts->clearMessages();
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(m_prompts->messages(), QStringList{u"Este dia já está reservado para este quarto."_s});
        QCOMPARE(activeCount(), 1);

        // Cancelling: "no" keeps it, "yes" cancels the row (kept as CANCELED).
        m_prompts->clearMessages();
        m_prompts->no();
        d.click(TFrmHotelMap::Names::cancelReservation);
        QCOMPARE(m_prompts->messages(), QStringList{u"Cancelar a reserva deste dia?"_s});
        QCOMPARE(activeCount(), 1);
        m_prompts->yes();
        d.click(TFrmHotelMap::Names::cancelReservation);
        QCOMPARE(activeCount(), 0);
        QCOMPARE(variantText(db().scalar(u"select STATUS from RESERVATION"_s)), u"CANCELED"_s);
        QCOMPARE(w->spans().size(), 0);
        QCOMPARE(colourOf(*w, 2, 3), Free);

        // An empty answer reserves nothing.
        m_prompts->answer(QString());
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(activeCount(), 0);

        // "Atualizar" clears the selection.
        d.click(TFrmHotelMap::Names::refresh);
        QCOMPARE(w->grid()->selRoom(), -1);
    }

    // Shift-click reserves a range of days in one reservation; every day is
    // coloured; a blank name is shown as not given.
    void rangeOfDays()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        WindowDriver d(w.get());
        clickCell(*w, 0, 10);
        clickCell(*w, 0, 12, Qt::ShiftModifier);
        QCOMPARE(w->grid()->rangeFrom(), m_today.addDays(9));
        QCOMPARE(w->grid()->rangeTo(), m_today.addDays(11));
        m_prompts->answer(u"   "_s);
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(activeCount(), 1);
        QCOMPARE(variantText(db().scalar(u"select GUEST_NAME from RESERVATION"_s)), u"   "_s);
        for (int c : {10, 11, 12})
            QCOMPARE(colourOf(*w, 0, c), Reserved);
        QCOMPARE(colourOf(*w, 0, 9), Free);
        QCOMPARE(colourOf(*w, 0, 13), Free);
        QCOMPARE(colourOf(*w, 1, 11), Free);
        m_prompts->clearMessages();
        clickCell(*w, 0, 11);
        QCOMPARE(m_prompts->messages(),
                 QStringList{u"Hóspede: (sem nome informado)\r\nPeríodo: %1 a %2"_s.arg(
                     m_today.addDays(9).toString(u"dd/MM"_s), m_today.addDays(11).toString(u"dd/MM"_s))});

        // A range over a taken day is refused before asking anything.
        clickCell(*w, 0, 8);
        clickCell(*w, 0, 10, Qt::ShiftModifier);
        m_prompts->clearMessages();
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(m_prompts->messages(), QStringList{u"Este dia já está reservado para este quarto."_s});
        QCOMPARE(activeCount(), 1);

        // Cancelling any of its days cancels the whole reservation.
        clickCell(*w, 0, 12);
        m_prompts->yes();
        d.click(TFrmHotelMap::Names::cancelReservation);
        QCOMPARE(activeCount(), 0);
        for (int c : {10, 11, 12})
            QCOMPARE(colourOf(*w, 0, c), Free);
    }

    // Another workstation reserved the day after the map was read: the
    // database refuses, and the map then shows the other's reservation.
    void reservedElsewhereMeanwhile()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        WindowDriver d(w.get());
        auto other = secondConnection(db());
        reservations::reserve(*other, roomId(u"0001"_s), u"Outro"_s, m_today, m_today.addDays(1));
        clickCell(*w, 0, 2);
        m_prompts->clearMessages();
        m_prompts->answer(u"Eu"_s);
        d.click(TFrmHotelMap::Names::reserve);
        QCOMPARE(m_prompts->messages().last(), u"Este dia já está reservado para este quarto."_s);
        QCOMPARE(activeCount(), 1);
        QCOMPARE(colourOf(*w, 0, 1), Reserved);
    }

    // By keyboard: arrows move the selected cell, Enter reserves it.
    void keyboard()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        HotelMapGrid *g = w->grid();
        QTest::keyClick(g, Qt::Key_Down); // first key selects the first cell
        QCOMPARE(g->selRoom(), 0);
        QCOMPARE(g->selDate(), m_today);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(g->selRoom(), 1);
        QCOMPARE(g->rangeFrom(), m_today.addDays(2));
        QCOMPARE(g->rangeTo(), m_today.addDays(3));
        m_prompts->answer(u"Teclado"_s);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(activeCount(), 1);
        QCOMPARE(variantText(db().scalar(u"select DATE_TO - DATE_FROM from RESERVATION"_s)), u"1"_s);
    }

    // Another workstation reserves: the map shows it without "Atualizar",
    // and the operator's selection stays where it was.
    void followsOtherWorkstations()
    {
        auto w = shownWindow<TFrmHotelMap>(m_fx->logon);
        clickCell(*w, 1, 5);
        clickCell(*w, 1, 6, Qt::ShiftModifier);
        auto other = secondConnection(db());
        const int res = reservations::reserve(*other, roomId(u"0003"_s), u"Outro"_s, m_today, m_today.addDays(2));
        QTRY_COMPARE_WITH_TIMEOUT(w->spans().size(), 1, 5000);
        QCOMPARE(colourOf(*w, 2, 1), Reserved);
        QCOMPARE(w->grid()->selRoom(), 1);
        QCOMPARE(w->grid()->rangeFrom(), m_today.addDays(4));
        QCOMPARE(w->grid()->rangeTo(), m_today.addDays(5));
        QVERIFY(reservations::cancel(*other, res));
        QTRY_COMPARE_WITH_TIMEOUT(w->spans().size(), 0, 5000);
        QCOMPARE(colourOf(*w, 2, 1), Free);
        QCOMPARE(w->grid()->selRoom(), 1);
        QCOMPARE(m_prompts->messages(), QStringList());
    }

    // The room board: a free room reserved for today carries "RESERVADO"
    // (its state stays free); an occupied one does not; the mark follows
    // reservations made through the ribbon's map and on other workstations.
    void boardMarksRoomsReservedToday()
    {
        session().operatorName = u"MARIA"_s;
        session().operatorLevel = 0;
        TFormPrincipal::liveHeartbeatMs() = 0;
        db().exec(u"update QUARTOS set BLOQUEADO = 1 where CODIGO = '0003'"_s);
        reservations::reserve(db(), roomId(u"0003"_s), u"Ocupado"_s, m_today, m_today);
        reservations::reserve(db(), roomId(u"0002"_s), u"Amanha"_s, m_today.addDays(1), m_today.addDays(1));
        TFormPrincipal main(m_fx->logon);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitFor([&] { return !main.board()->tiles().isEmpty(); }, 5000));
        auto tile = [&](const char *code) {
            return qobject_cast<RoomTile *>(
                main.board()
                    ->pictureNamed(RoomTile::Names::picturePrefix + QString::fromLatin1(code))
                    ->parentWidget());
        };
        // The mark is made the first time a tile needs it.
        auto marked = [&](const char *code) {
            const QLabel *mark = tile(code)->reservedMark();
            return mark && mark->isVisibleTo(tile(code));
        };
        QVERIFY(!marked("0001"));
        QVERIFY(!marked("0002"));
        QVERIFY(!marked("0003"));
        QCOMPARE(tile("0003")->pictureIndex(), int(PicOcupado));

        // Reserved from the ribbon's map: the mark is there once it closes.
        m_prompts->window(TFrmHotelMap::Names::window, [&](WindowDriver &d) {
            auto *map = qobject_cast<TFrmHotelMap *>(d.window());
            QVERIFY(map->selectCell(u"0001"_s, m_today));
            m_prompts->answer(u"Hoje"_s);
            d.click(TFrmHotelMap::Names::reserve);
            d.click(TFrmHotelMap::Names::close);
        });
        main.findChild<QToolButton *>(TFormPrincipal::Names::reservationMapCommand)->click();
        QCOMPARE(m_prompts->windows(), QStringList{TFrmHotelMap::Names::window});
        QCOMPARE(activeCount(), 3);
        QVERIFY(marked("0001"));
        QCOMPARE(tile("0001")->pictureIndex(), int(PicLivre));
        QCOMPARE(variantInt(db().scalar(u"select BLOQUEADO from QUARTOS where CODIGO = '0001'"_s)), 0);

        // Cancelled on another workstation: the mark goes without a click.
        auto other = secondConnection(db());
        const int res = variantInt(db().scalar(u"select RES_ID from RESERVATION where GUEST_NAME = 'Hoje'"_s));
        QVERIFY(reservations::cancel(*other, res));
        QTRY_VERIFY_WITH_TIMEOUT(!marked("0001"), 5000);
        // The occupied room set free keeps no mark of its own state, but
        // shows its reservation for today.
        other->exec(u"update QUARTOS set BLOQUEADO = 0 where CODIGO = '0003'"_s);
        QTRY_VERIFY_WITH_TIMEOUT(marked("0003"), 5000);
        main.close();
    }
};

QTEST_MAIN(TestHotelMap)
#include "test_hotelmap.moc"
