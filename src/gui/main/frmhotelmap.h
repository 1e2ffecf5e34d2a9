// TFrmHotelMap ("Controle de Reserva Pousada"): the rooms against fifteen
// days, reserving a room for a day or a range of days and cancelling a
// reservation. The double-booking check runs in the database
// (reservations::reserve); the map follows other workstations through the
// reservations event.
#pragma once

#include "core/app/clock.h"

#include "gui/app/titledwindow.h"

#include "core/main/reservations.h"

#include <QLatin1StringView>

class QDateEdit;
class QPushButton;

namespace vellamar {
class Database;
class ReservationWatch;
}

namespace vellamar::gui {

class HotelMapGrid;

class TFrmHotelMap : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"FrmHotelMap"};
        static constexpr QLatin1StringView dateCaption{"lblData"};
        static constexpr QLatin1StringView startDate{"dtStart"};
        static constexpr QLatin1StringView previousDays{"btnAnterior"};
        static constexpr QLatin1StringView today{"btnHoje"};
        static constexpr QLatin1StringView nextDays{"btnProximo"};
        static constexpr QLatin1StringView reserve{"btnReservar"};
        static constexpr QLatin1StringView cancelReservation{"btnDesmarcar"};
        static constexpr QLatin1StringView refresh{"btnAtualizar"};
        static constexpr QLatin1StringView close{"btnFechar"};
        static constexpr QLatin1StringView map{"grdMap"};
    };

    explicit TFrmHotelMap(Database &db, QWidget *parent = nullptr, QDate today = clock::today());
    ~TFrmHotelMap() override;

    QDate startDate() const { return m_start; }
    const QVector<RoomInfo> &rooms() const { return m_rooms; }
    const QVector<ResSpan> &spans() const { return m_spans; }
    HotelMapGrid *grid() const { return m_grid; }
    // Selects the cell of room code and day (tests, keyboard); false when
    // not on the map.
    bool selectCell(const QString &code, const QDate &day, bool extend = false);

    void reserveRoom();       // "Reservar Quarto"
    void cancelReservation(); // "Cancelar Reserva"
    void refreshMap();        // "Atualizar"
    void moveDays(int days);
    void goToday();
    // Reads the reservations again keeping the selection (another
    // workstation changed them).
    void reservationsChangedElsewhere();

private:
    void LoadReservations();
    void showAt(const QDate &first);
    void onCellClicked(int room, int column);

    Database &m_db;
    QDate m_today;
    QDate m_start;
    QVector<RoomInfo> m_rooms;
    QVector<ResSpan> m_spans;
    QDateEdit *m_dtStart = nullptr;
    HotelMapGrid *m_grid = nullptr;
    ReservationWatch *m_watch = nullptr;
};

} // namespace vellamar::gui
