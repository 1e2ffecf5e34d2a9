// TformEstBalanco: "Posição atual do Estoque", the stock balance of every
// product (or only those with stock) by group, shown in the preview.
#pragma once

#include "core/stock/stockreports.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QButtonGroup;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TformEstBalanco : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The filter's options are named after it: its name, "Item" and the
    // option's number from 0.
    struct Names
    {
        static constexpr QLatin1StringView window{"TformEstBalanco"};
        static constexpr QLatin1StringView filter{"RadioGroup1"};
        static constexpr QLatin1StringView filterButtons{"RadioGroup1Botoes"};
        static constexpr QLatin1StringView withStock{"RadioGroup1Item0"};
        static constexpr QLatin1StringView allProducts{"RadioGroup1Item1"};
        static constexpr QLatin1StringView belowMinimum{"RadioGroup1Item2"};
        static constexpr QLatin1StringView print{"BitBtn1"};
        static constexpr QLatin1StringView close{"BitBtn2"};
    };

    explicit TformEstBalanco(Database &db, QWidget *parent = nullptr);

    // The choice "Filtro do Estoque".
    stock::BalanceFilter filter() const;

    void printReport(); // "Imprimir": reads the rows and shows the preview

private:
    Database &m_db;
    QButtonGroup *m_filtro = nullptr;
};

} // namespace vellamar::gui
