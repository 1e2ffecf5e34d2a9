// TformEstBalanco: "Posição atual do Estoque", the stock balance of every
// product (or only those with stock) by group, shown in the preview.
#pragma once

#include "core/stock/stockreports.h"
#include "gui/app/titledwindow.h"

class QButtonGroup;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TformEstBalanco : public TitledWindow
{
    Q_OBJECT
public:
    explicit TformEstBalanco(Database &db, QWidget *parent = nullptr);

    // The choice "Filtro do Estoque".
    stock::BalanceFilter filter() const;

    void printReport(); // "Imprimir": reads the rows and shows the preview

private:
    Database &m_db;
    QButtonGroup *m_filtro = nullptr;
};

} // namespace vellamar::gui
