// The activity log, opened from the ribbon.
#include "gui/main/formprincipal.h"

#include "core/app/database.h"
#include "gui/access/formhistorico.h"
#include "gui/app/prompts.h"

namespace vellamar::gui {

// "Logs do Sistema".
void TFormPrincipal::openLogWindow()
{
    BusyGuard busy(m_busy);
    TFormHistorico window(m_db, this);
    Prompts::execWindow(&window);
}

} // namespace vellamar::gui
