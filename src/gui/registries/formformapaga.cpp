#include "gui/registries/formformapaga.h"

#include "core/app/logon.h"
#include "core/registries/paymentforms.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormFormaPaga::TFormFormaPaga(TLogon &logon, QWidget *parent)
    : RegistryWindow(logon.db(), registries::paymentFormsTable(), u"Cadastro Tipos de Pagamento"_s, parent)
{
    setObjectName(u"TFormFormaPaga"_s);
    resize(560, 460);
    load();
}

} // namespace vellamar::gui
