// TFormFecharConta: takes the payment and ends the stay ("Pagamento da Estadia").
#pragma once

#include "core/app/money.h"
#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "gui/app/titledwindow.h"
#include "report/data.h"

#include <QLatin1StringView>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormFecharConta : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormFecharConta"};
        static constexpr QLatin1StringView stay{"LabelPermanencia"};
        static constexpr QLatin1StringView roomCode{"LabelQuarto"};
        static constexpr QLatin1StringView roomName{"LabelNome"};
        static constexpr QLatin1StringView note{"LabelNota"};
        static constexpr QLatin1StringView amount{"LabelValor"};
        static constexpr QLatin1StringView paymentForm{"ComboBox1"};
        static constexpr QLatin1StringView cashPanel{"PainelDinheiro"};
        static constexpr QLatin1StringView received{"edtRecebido"};
        static constexpr QLatin1StringView change{"LabelTroco"};
        static constexpr QLatin1StringView close{"BitBtn1"};
        static constexpr QLatin1StringView confirm{"BitBtn3"};
    };

    // record: the check-out's account record, which receives the payment form.
    TFormFecharConta(Database &db, const QString &code, const QString &nome, const QString &stayText,
                     const QString &noteText, Money amount, stays::AccountRecord *record,
                     QWidget *parent = nullptr, std::optional<Money> consumptionTotal = std::nullopt);

    bool closed() const { return m_closed; }
    // The stay being paid: the closing is refused unless the room still
    // holds it.
    void setStay(const stays::StayKey &stay) { m_stay = stay; }
    void closeAccount(); // "Confirmar"

    // The payment form the box shows now (nullopt when none matches).
    std::optional<stays::PaymentForm> chosenForm() const;
    // The coupon put out after a cash closing with the amount received:
    // its sources as bound (empty until then).
    const report::DataSources &closingCoupon() const { return m_coupon; }

protected:
    // Enter on a cash form's box goes on to "Valor Recebido" first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void formChanged();     // shows the cash entry for a cash form only
    void receivedChanged(); // the change, live as the amount is typed
    void printCoupon(const ResultSet &lines);

    Database &m_db;
    QString m_code;
    QString m_stayText;
    QString m_noteText;
    Money m_amount;
    std::optional<Money> m_consumptionTotal;
    std::optional<stays::StayKey> m_stay;
    stays::AccountRecord *m_record = nullptr;
    QList<stays::PaymentForm> m_forms;
    QComboBox *m_combo = nullptr;
    QWidget *m_cash = nullptr;        // "Valor Recebido" and "TROCO", cash forms only
    QLineEdit *m_recebido = nullptr;
    QLabel *m_troco = nullptr;
    report::DataSources m_coupon;
    bool m_closed = false;
};

} // namespace vellamar::gui
