// TFormTipoReserva: the agreement types ("Cadastro Tipos de Convenios"):
// code (shown only), description, contact, telephone, the fee a stay under
// the agreement carries ("Taxa", two decimals) and notes; "Pesq. Nome"
// finds a type by name.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

class QLineEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormTipoReserva : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The fee is the window's own entry; the others are named by the
    // table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormTipoReserva"};
        static constexpr QLatin1StringView fee{"DBEdit5"};
        static constexpr QLatin1StringView feeCaption{"LabelTAXA"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView description{"DBEdit2"};
        static constexpr QLatin1StringView contact{"DBEdit3"};
        static constexpr QLatin1StringView telephone{"DBEdit4"};
        static constexpr QLatin1StringView notes{"DBMemo1"};
    };

    explicit TFormTipoReserva(Database &db, QWidget *parent = nullptr);

    QLineEdit *taxa() const { return m_taxa; }

private:
    QLineEdit *m_taxa = nullptr;
};

} // namespace vellamar::gui
