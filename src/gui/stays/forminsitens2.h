// TFormInsItens2: charges one product to an occupied room ("Incluir Consumo").
#pragma once

#include "core/stays/consumption.h"
#include "gui/app/titledwindow.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormInsItens2 : public TitledWindow
{
    Q_OBJECT
public:
    TFormInsItens2(TLogon &logon, const QString &room, QWidget *parent = nullptr);

    void Edit1Exit();         // leaving the code: look the product up
    void SpeedButton1Click(); // "F2": the look-up window
    void BitBtn1Click();      // "Confirmar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showProduct(const stays::Product &p);

    TLogon &m_logon;
    QString m_room;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_quant = nullptr;
    QLabel *m_nome = nullptr;
    QLabel *m_valor = nullptr;
    std::optional<stays::Product> m_product; // the product the code last found
};

} // namespace vellamar::gui
