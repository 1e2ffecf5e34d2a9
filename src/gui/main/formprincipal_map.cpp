// The reservation map, opened from the ribbon.
#include "gui/main/formprincipal.h"

#include "gui/app/prompts.h"
#include "gui/main/frmhotelmap.h"

namespace vellamar::gui {

// "Mapa de Reserva".
void TFormPrincipal::openReservationMapWindow()
{
    {
        BusyGuard busy(m_busy);
        TFrmHotelMap window(m_db, this);
        Prompts::execWindow(&window);
    }
    // The "RESERVADO" marks of today's reservations, made or cancelled here.
    AtualizaQuartos();
    catchUpWithRooms();
}

} // namespace vellamar::gui
