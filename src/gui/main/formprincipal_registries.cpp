// The registry commands of the ribbon: each opens its window modally and,
// once it is closed, catches up with room changes that arrived meanwhile.
#include "gui/main/formprincipal.h"

#include "core/app/logon.h"
#include "core/app/session.h"
#include "gui/access/formmansen.h"
#include "gui/app/prompts.h"
#include "gui/registries/formcategoria.h"
#include "gui/registries/formcliente.h"
#include "gui/registries/formempresa.h"
#include "gui/registries/formformapaga.h"
#include "gui/registries/formquartos.h"
#include "gui/registries/formforne.h"
#include "gui/registries/formtiporeserva.h"
#include "gui/registries/formtipos.h"

#include <QTimer>

namespace vellamar::gui {

template <class Window> static void openRegistryWindow(TLogon &logon, TFormPrincipal *principal, int &busy)
{
    BusyGuard guard(busy);
    Window window(logon, principal);
    Prompts::execWindow(&window);
}

// "Cadastro Quarto": rooms added, removed or moved to another category; the
// board is built again, whether or not anything changed.
void TFormPrincipal::dxBarLargeButton6Click()
{
    openRegistryWindow<TFormQuartos>(m_logon, this, m_busy);
    m_pendingRooms = false;
    MontaQuartos();
}

// "Tipos de Quartos": a category renamed changes the board's headings.
void TFormPrincipal::dxBarLargeButton7Click()
{
    openRegistryWindow<TFormCategoria>(m_logon, this, m_busy);
    m_pendingRooms = false;
    MontaQuartos();
}

void TFormPrincipal::dxBarLargeButton14Click()
{
    openRegistryWindow<TFormFormaPaga>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

void TFormPrincipal::dxBarLargeButton16Click()
{
    openRegistryWindow<TFormCliente>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

// "Cadastro Usúario": the operator who is logged in may not be deleted.
void TFormPrincipal::dxBarLargeButton20Click()
{
    {
        BusyGuard guard(m_busy);
        TFormManSen window(m_logon.db(), session().operatorName, this);
        Prompts::execWindow(&window);
    }
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

void TFormPrincipal::dxBarLargeButton12Click()
{
    openRegistryWindow<TFormTipos>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

void TFormPrincipal::dxBarLargeButton10Click()
{
    openRegistryWindow<TFormForne>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

void TFormPrincipal::dxBarLargeButton9Click()
{
    openRegistryWindow<TFormEmpresa>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

// "Tipo Convenios ": in the command set, shown in no group.
void TFormPrincipal::dxBarLargeButton8Click()
{
    openRegistryWindow<TFormTipoReserva>(m_logon, this, m_busy);
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

} // namespace vellamar::gui
