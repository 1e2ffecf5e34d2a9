// TFormFecharConta: takes the payment and ends the stay ("Pagamento da Estadia").
#pragma once

#include "core/stays/checkout.h"
#include "core/stays/closing.h"
#include "gui/app/titledwindow.h"

class QComboBox;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormFecharConta : public TitledWindow
{
    Q_OBJECT
public:
    // record: the check-out's account record, which receives the payment form.
    TFormFecharConta(TLogon &logon, const QString &code, const QString &nome, const QString &stayText,
                     const QString &noteText, double amount, stays::AccountRecord *record,
                     QWidget *parent = nullptr, std::optional<double> consumptionTotal = std::nullopt);

    bool closed() const { return m_closed; }
    void BitBtn3Click(); // "Confirmar"

private:
    void FormShow();

    TLogon &m_logon;
    QString m_code;
    QString m_stayText;
    QString m_noteText;
    double m_amount = 0.0;
    std::optional<double> m_consumptionTotal;
    stays::AccountRecord *m_record = nullptr;
    QList<stays::PaymentForm> m_forms;
    QComboBox *m_combo = nullptr;
    bool m_closed = false;
};

} // namespace vellamar::gui
