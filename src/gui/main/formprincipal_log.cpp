// The activity log, opened from the ribbon.
#include "gui/main/formprincipal.h"

#include "core/app/logon.h"
#include "gui/access/formhistorico.h"
#include "gui/app/prompts.h"

namespace vellamar::gui {

// "Logs do Sistema".
void TFormPrincipal::dxBarLargeButton33Click()
{
    BusyGuard busy(m_busy);
    TFormHistorico window(m_logon.db(), this);
    Prompts::execWindow(&window);
}

} // namespace vellamar::gui
