// TFormCategoria: the room categories ("Cadastro Categorias de Hospedagem")
// with the two rates a stay is charged from and the night price of the
// overnight rate ("Valor Pernoite"). The captions of the two rates
// follow the billing mode each time the window is shown (per day or per
// hour); the prices take digits and one comma only. A category that rooms
// use is not deleted.
#pragma once

#include "gui/registries/registrywindow.h"

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormCategoria : public RegistryWindow
{
    Q_OBJECT
public:
    explicit TFormCategoria(Database &db, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    Database &m_db;
};

} // namespace vellamar::gui
