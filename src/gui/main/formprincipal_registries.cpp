// The registry commands of the ribbon: each opens its window modally and,
// once it is closed, catches up with room changes that arrived meanwhile.
#include "gui/main/formprincipal.h"

#include "core/app/database.h"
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
#include "gui/stock/formestbalanco.h"
#include "gui/stock/formestficha.h"
#include "gui/stock/formprod.h"
#include "gui/stock/formmovest.h"

#include <QTimer>

#include <utility>

namespace vellamar::gui {

// Opens a window modally while the board counts itself busy (room changes
// that arrive meanwhile are kept for later).
template <class Window, class... Args> static void openRegistryWindow(int &busy, Args &&...args)
{
    BusyGuard guard(busy);
    Window window(std::forward<Args>(args)...);
    Prompts::execWindow(&window);
}

void TFormPrincipal::catchUpWithRooms()
{
    if (m_pendingRooms)
        QTimer::singleShot(0, this, &TFormPrincipal::onRoomsChangedElsewhere);
}

// "Cadastro Quarto": rooms added, removed or moved to another category; the
// board is built again, whether or not anything changed.
void TFormPrincipal::openRoomsWindow()
{
    openRegistryWindow<TFormQuartos>(m_busy, m_db, this);
    m_pendingRooms = false;
    MontaQuartos();
}

// "Tipos de Quartos": a category renamed changes the board's headings.
void TFormPrincipal::openRoomCategoriesWindow()
{
    openRegistryWindow<TFormCategoria>(m_busy, m_db, this);
    m_pendingRooms = false;
    MontaQuartos();
}

void TFormPrincipal::openPaymentFormsWindow()
{
    openRegistryWindow<TFormFormaPaga>(m_busy, m_db, this);
    catchUpWithRooms();
}

void TFormPrincipal::openGuestsWindow()
{
    openRegistryWindow<TFormCliente>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Cadastro Usúario": the operator who is logged in may not be deleted.
void TFormPrincipal::openUsersWindow()
{
    openRegistryWindow<TFormManSen>(m_busy, m_db, session().operatorName, this);
    catchUpWithRooms();
}

void TFormPrincipal::openProductGroupsWindow()
{
    openRegistryWindow<TFormTipos>(m_busy, m_db, this);
    catchUpWithRooms();
}

void TFormPrincipal::openSuppliersWindow()
{
    openRegistryWindow<TFormForne>(m_busy, m_db, this);
    catchUpWithRooms();
}

void TFormPrincipal::openCompanyWindow()
{
    openRegistryWindow<TFormEmpresa>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Tipo Convenios ": in the command set, shown in no group.
void TFormPrincipal::openAgreementTypesWindow()
{
    openRegistryWindow<TFormTipoReserva>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Relatório Estoque Atual": the stock balance; reads only.
void TFormPrincipal::openStockBalanceWindow()
{
    openRegistryWindow<TformEstBalanco>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Ficha do Produto": one product's stock card; reads only.
void TFormPrincipal::openStockCardWindow()
{
    openRegistryWindow<TformEstFicha>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Cadastro Produto": the products registry.
void TFormPrincipal::openProductsWindow()
{
    openRegistryWindow<TFormProd>(m_busy, m_db, this);
    catchUpWithRooms();
}

// "Movimenta Estoque": one stock entry or exit at a time.
void TFormPrincipal::openStockMovementWindow()
{
    openRegistryWindow<TFormMovEst>(m_busy, m_db, this);
    catchUpWithRooms();
}

} // namespace vellamar::gui
