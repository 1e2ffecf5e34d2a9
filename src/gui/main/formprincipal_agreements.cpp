// The financial movement and the agreement report, opened from the ribbon.
#include "gui/main/formprincipal.h"

#include "gui/agreements/formrelconvenio.h"
#include "gui/app/prompts.h"
#include "gui/cash/formmovfinanceiro.h"

namespace vellamar::gui {

// "Movimento Financeiro".
void TFormPrincipal::openFinancialMovementWindow()
{
    {
        BusyGuard busy(m_busy);
        TFormMovFinanceiro window(m_db, this);
        Prompts::execWindow(&window);
    }
    catchUpWithRooms();
}

// "Reserva por convênio" (a command no ribbon group shows).
void TFormPrincipal::openAgreementReportWindow()
{
    {
        BusyGuard busy(m_busy);
        TFormRelConvenio window(m_db, this);
        Prompts::execWindow(&window);
    }
    catchUpWithRooms();
}

} // namespace vellamar::gui
