// TformEstFicha: "Ficha de movimento do produto", one product's stock-card
// lines in a period with the period's totals and the current stock, shown
// in the preview.
#pragma once

#include "core/app/clock.h"

#include "gui/app/titledwindow.h"

#include <QDate>
#include <QLatin1StringView>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TformEstFicha : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TformEstFicha"};
        static constexpr QLatin1StringView productCaption{"Label1"};
        static constexpr QLatin1StringView productCode{"Edit1"};
        static constexpr QLatin1StringView productLookUp{"SpeedButton2"};
        static constexpr QLatin1StringView productNameCaption{"Label3"};
        static constexpr QLatin1StringView productName{"Label2"};
        static constexpr QLatin1StringView periodCaption{"Label4"};
        static constexpr QLatin1StringView periodFrom{"MaskEdit1"};
        static constexpr QLatin1StringView periodTo{"MaskEdit2"};
        static constexpr QLatin1StringView periodSeparator{"Label5"};
        static constexpr QLatin1StringView print{"BitBtn1"};
        static constexpr QLatin1StringView close{"BitBtn2"};
    };

    // The period starts 30 days before today and ends today.
    explicit TformEstFicha(Database &db, QWidget *parent = nullptr, const QDate &today = clock::today());

    void lookUpProductOnLeave(); // leaving the code: the product's name, or "Produto Nao Localizado"
    void openProductLookUp();    // the product look-up
    void printReport();          // "Imprimir"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database &m_db;
    QLineEdit *m_code = nullptr;
    QLabel *m_nome = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QPushButton *m_retornar = nullptr;
};

} // namespace vellamar::gui
