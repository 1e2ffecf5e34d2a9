// The reservation map, opened from the ribbon.
#include "gui/main/formprincipal.h"

#include "gui/app/prompts.h"
#include "gui/main/frmhotelmap.h"

namespace vellamar::gui {

// "Mapa de Reserva".
void TFormPrincipal::dxBarLargeButton36Click()
{
    {
        BusyGuard busy(m_busy);
        TFrmHotelMap window(m_logon, this);
        Prompts::execWindow(&window);
    }
    // The "RESERVADO" marks of today's reservations, made or cancelled here.
    AtualizaQuartos();
    catchUpWithRooms();
}

} // namespace vellamar::gui
