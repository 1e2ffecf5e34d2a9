// TFormInsItens2: charges one product to a stay ("Incluir Consumo").
#pragma once

#include "core/stays/consumption.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormInsItens2 : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormInsItens2"};
        static constexpr QLatin1StringView productCode{"Edit1"};
        static constexpr QLatin1StringView productLookUp{"SpeedButton1"};
        static constexpr QLatin1StringView productName{"LabelNome"};
        static constexpr QLatin1StringView quantity{"Edit2"};
        static constexpr QLatin1StringView price{"LabelValor"};
        static constexpr QLatin1StringView confirm{"BitBtn1"};
        static constexpr QLatin1StringView close{"BitBtn2"};
    };

    // stay: the stay the check-out window shows; the line is charged to it
    // only while its room still holds it.
    TFormInsItens2(Database &db, const stays::StayKey &stay, QWidget *parent = nullptr);

    // After a refusal because the stay left its room (closed, transferred
    // or released on another workstation): the opener shows the room as
    // it is now.
    bool stayGone() const { return m_stayGone; }

    void lookUpProductOnLeave(); // leaving the code: look the product up
    void openProductLookUp();    // "F2": the look-up window
    void chargeProduct();        // "Confirmar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showProduct(const stays::Product &p);

    Database &m_db;
    stays::StayKey m_stay;
    bool m_stayGone = false;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_quant = nullptr;
    QLabel *m_nome = nullptr;
    QLabel *m_valor = nullptr;
    std::optional<stays::Product> m_product; // the product the code last found
};

} // namespace vellamar::gui
