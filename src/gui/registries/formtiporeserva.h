// TFormTipoReserva: the agreement types ("Cadastro Tipos de Convenios"):
// code (shown only), description, contact, telephone, the fee a stay under
// the agreement carries ("Taxa", two decimals) and notes; "Pesq. Nome"
// finds a type by name.
#pragma once

#include "gui/registries/registrywindow.h"

class QLineEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormTipoReserva : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormTipoReserva(Database &db, QWidget *parent = nullptr);

    QLineEdit *taxa() const { return m_taxa; }

private:
    QLineEdit *m_taxa = nullptr;
};

} // namespace vellamar::gui
