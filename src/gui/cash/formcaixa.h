// TFormCaixa: opens a new cash movement with the amount in the drawer, or
// closes the open one. Which of the two is fixed when the window is shown.
// Closing shows the movement's receipts per payment form and the cash
// expected in the drawer, takes the amount counted and shows the
// difference before the movement is closed.
#pragma once

#include "core/cash/cashfigures.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormCaixa : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormCaixa"};
        static constexpr QLatin1StringView movementState{"LabelEstado"};
        static constexpr QLatin1StringView movementNumber{"LabelNumero"};
        static constexpr QLatin1StringView movementDate{"LabelData"};
        static constexpr QLatin1StringView openedWith{"LabelValor"}; // closing: the opening amount
        static constexpr QLatin1StringView openingAmount{"Edit1"};   // opening: the amount typed
        static constexpr QLatin1StringView receiptsCaption{"Label5"};
        static constexpr QLatin1StringView receiptsGrid{"GridFormas"};
        static constexpr QLatin1StringView expectedCaption{"Label6"};
        static constexpr QLatin1StringView expectedCash{"LabelEsperado"};
        static constexpr QLatin1StringView countedCaption{"Label7"};
        static constexpr QLatin1StringView countedAmount{"EditContado"};
        static constexpr QLatin1StringView differenceCaption{"Label8"};
        static constexpr QLatin1StringView difference{"LabelDiferenca"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "Retornar"
        static constexpr QLatin1StringView confirm{"BitBtn3"}; // opens or closes the cash
    };

    explicit TFormCaixa(Database &db, QWidget *parent = nullptr);

    bool closingMode() const { return m_closing; }
    int shownNumber() const { return m_numero; }
    const CashFigures &figures() const { return m_figures; }

    void FormShow();
    void openOrCloseCash(); // the confirm button

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showClosingFigures();
    void updateDifference();
    bool stillOpenAsShown();

    Database &m_db;
    bool m_shown = false;
    bool m_closing = false;
    bool m_blind = false; // closing counted blind (blindCashCount)
    int m_numero = 0;
    QLabel *m_estado = nullptr;
    QLabel *m_numeroLabel = nullptr;
    QLabel *m_data = nullptr;
    QLabel *m_valor = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QPushButton *m_bitBtn3 = nullptr;
    // Closing mode only.
    CashFigures m_figures;
    QList<QWidget *> m_closingOnly;
    QList<QWidget *> m_shownAfterCount;
    QTableWidget *m_formas = nullptr;
    QLabel *m_esperado = nullptr;
    QLineEdit *m_contado = nullptr;
    QLabel *m_diferenca = nullptr;
};

} // namespace vellamar::gui
