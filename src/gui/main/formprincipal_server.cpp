// "Proteger servidor" and "Encerrar senha padrão", on the Configuração tab.
#include "gui/main/formprincipal.h"

#include "core/app/database.h"
#include "core/app/session.h"
#include "core/main/liveboard.h"
#include "gui/app/formservidor.h"
#include "gui/app/prompts.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

void TFormPrincipal::openProtectServerWindow()
{
    if (refusedWithoutFullAccess(u"proteger o servidor"_s))
        return;
    bool done = false;
    {
        BusyGuard busy(m_busy);
        TFormServidor window(TFormServidor::Action::Protect, session().home, session().operatorName, this);
        Prompts::execWindow(&window);
        done = window.done();
    }
    if (done) {
        // This workstation connects with the house's login from now on, so
        // that it is not among the connections that still use SYSDBA.
        if (m_live)
            m_live->stop();
        try {
            m_db.open(m_db.location());
        } catch (const DbError &e) {
            m_connection->setText(e.userMessage());
        }
        if (m_live)
            m_live->start();
    }
    catchUpWithRooms();
}

void TFormPrincipal::openCloseDefaultPasswordWindow()
{
    if (refusedWithoutFullAccess(u"encerrar a senha padrão do servidor"_s))
        return;
    {
        BusyGuard busy(m_busy);
        TFormServidor window(TFormServidor::Action::CloseDefaultPassword, session().home, session().operatorName,
                             this);
        Prompts::execWindow(&window);
    }
    catchUpWithRooms();
}

} // namespace vellamar::gui
