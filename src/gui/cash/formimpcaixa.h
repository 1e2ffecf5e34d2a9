// TFormImpCaixa: the cash report of a movement chosen among the latest ones
// (or typed by number), put out by the roll report rule.
#pragma once

#include "gui/app/titledwindow.h"

class QComboBox;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormImpCaixa : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormImpCaixa(TLogon &logon, QWidget *parent = nullptr);

    void FormShow();
    void BitBtn3Click(); // "Confirmar"

protected:
    void showEvent(QShowEvent *event) override;

private:
    TLogon &m_logon;
    bool m_shown = false;
    QComboBox *m_combo = nullptr;
};

} // namespace vellamar::gui
