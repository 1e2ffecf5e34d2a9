// The report commands of the ribbon: each opens its window modally.
#include "gui/main/formprincipal.h"

#include "gui/app/prompts.h"
#include "gui/cash/formimpcaixa.h"

namespace vellamar::gui {

// "Imprimir Caixa": the cash report of a movement.
void TFormPrincipal::openCashReportWindow()
{
    BusyGuard busy(m_busy);
    TFormImpCaixa window(m_db, this);
    Prompts::execWindow(&window);
}

} // namespace vellamar::gui
