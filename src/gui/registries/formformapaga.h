// TFormFormaPaga: the payment forms ("Cadastro Tipos de Pagamento"), offered
// when an account is closed. Code (shown only, 1 to 99) and description.
#pragma once

#include "gui/registries/registrywindow.h"

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormFormaPaga : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormFormaPaga(Database &db, QWidget *parent = nullptr);
};

} // namespace vellamar::gui
