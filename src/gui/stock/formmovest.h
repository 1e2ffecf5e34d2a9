// TFormMovEst: posts one stock entry or exit for one product at a time
// ("Movimenta Estoque").
#pragma once

#include "core/stock/posting.h"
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

class TFormMovEst : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // titleClose is the title band's close button, renamed.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormMovEst"};
        static constexpr QLatin1StringView titleClose{"SpeedButton3"};
        static constexpr QLatin1StringView productCode{"Edit1"};
        static constexpr QLatin1StringView productLookUp{"SpeedButton1"};
        static constexpr QLatin1StringView productName{"Label2"};
        static constexpr QLatin1StringView date{"MaskEdit1"};
        static constexpr QLatin1StringView history{"Edit2"};
        static constexpr QLatin1StringView kind{"MaskEdit2"};
        static constexpr QLatin1StringView kindPrompt{"Label8"};
        static constexpr QLatin1StringView quantity{"Edit3"};
        static constexpr QLatin1StringView cost{"Edit4"};
        static constexpr QLatin1StringView price{"Edit5"};
        static constexpr QLatin1StringView stockPanel{"Panel2"};
        static constexpr QLatin1StringView stock{"Label13"};
        static constexpr QLatin1StringView lastPosting{"LabelConfirmacao"};
        static constexpr QLatin1StringView confirm{"BitBtn1"};
        static constexpr QLatin1StringView close{"BitBtn2"};
    };

    explicit TFormMovEst(Database &db, QWidget *parent = nullptr);

    void prepareFieldsOnFocus(); // entering the code: the stock label waits
    void lookUpProductOnLeave(); // leaving the code: reset, then load the product
    void openProductLookUp();    // the magnifier: the product look-up
    void checkKindOnLeave();     // leaving the kind: entry or exit
    void postMovement();         // "&Confirme": post

    // The product the code field last loaded.
    const std::optional<stock::PostingFigures> &loaded() const { return m_product; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetForm();
    bool loadProduct();
    void showKind();
    // Puts the fall-backs (cost and price "0", today, "->") into their fields.
    void applyFallbacks();
    // Whether the quantity (and an entry's cost and price) are within
    // their bounds; otherwise the operator is told and the field has the
    // focus.
    bool numbersInBounds();

    Database &m_db;
    QLineEdit *m_code = nullptr;     // Edit1
    QLabel *m_nome = nullptr;        // Label2
    QLineEdit *m_date = nullptr;     // MaskEdit1
    QLineEdit *m_history = nullptr;  // Edit2
    QLineEdit *m_kind = nullptr;     // MaskEdit2
    QLabel *m_kindLabel = nullptr;   // Label8: "(0) Saida / (1) Entrada"
    QLineEdit *m_quantity = nullptr; // Edit3
    QLabel *m_costCaption = nullptr;
    QLineEdit *m_cost = nullptr;     // Edit4
    QLabel *m_priceCaption = nullptr;
    QLineEdit *m_price = nullptr;    // Edit5
    QLabel *m_stock = nullptr;       // Label13
    QLabel *m_done = nullptr;        // LabelConfirmacao: the last posting
    QPushButton *m_confirm = nullptr;
    QPushButton *m_return = nullptr;
    std::optional<stock::PostingFigures> m_product;
    QString m_notFound; // the code last told "Produto Nao Localizado"
};

} // namespace vellamar::gui
