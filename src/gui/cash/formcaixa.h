// TFormCaixa: opens a new cash movement with the amount in the drawer, or
// closes the open one. Which of the two is fixed when the window is shown.
#pragma once

#include "gui/app/titledwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormCaixa : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormCaixa(TLogon &logon, QWidget *parent = nullptr);

    bool closingMode() const { return m_closing; }
    int shownNumber() const { return m_numero; }

    void FormShow();
    void BitBtn3Click(); // the confirm button

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLogon &m_logon;
    bool m_shown = false;
    bool m_closing = false;
    int m_numero = 0;
    QLabel *m_estado = nullptr;
    QLabel *m_numeroLabel = nullptr;
    QLabel *m_data = nullptr;
    QLabel *m_valor = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QPushButton *m_bitBtn3 = nullptr;
};

} // namespace vellamar::gui
