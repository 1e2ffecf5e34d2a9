// TFormCategoria: the room categories ("Cadastro Categorias de Hospedagem")
// with the two rates a stay is charged from and the night price of the
// overnight rate ("Valor Pernoite"). The captions of the two rates
// follow the billing mode each time the window is shown (per day or per
// hour); the prices take digits and one comma only. A category that rooms
// use is not deleted.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormCategoria : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries and captions are named by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormCategoria"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView description{"DBEdit2"};
        static constexpr QLatin1StringView basePrice{"DBEdit3"};
        static constexpr QLatin1StringView extraPrice{"DBEdit4"};
        static constexpr QLatin1StringView nightPrice{"DBEditPernoite"};
        static constexpr QLatin1StringView codeCaption{"LabelID"};
        static constexpr QLatin1StringView descriptionCaption{"LabelNOME"};
        static constexpr QLatin1StringView basePriceCaption{"LabelVALOR"};
        static constexpr QLatin1StringView extraPriceCaption{"LabelADCIONAL"};
        static constexpr QLatin1StringView nightPriceCaption{"LabelPERNOITE"};
    };

    explicit TFormCategoria(Database &db, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    Database &m_db;
};

} // namespace vellamar::gui
