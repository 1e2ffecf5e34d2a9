// TFormLimpeza: declares a room cleaned and frees it ("Limpeza Efetuada").
#pragma once

#include "gui/app/titledwindow.h"

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormLimpeza : public TitledWindow
{
    Q_OBJECT
public:
    TFormLimpeza(TLogon &logon, const QString &code, const QString &nome, QWidget *parent = nullptr);

private:
    void BitBtn3Click();

    TLogon &m_logon;
    QString m_code;
};

} // namespace vellamar::gui
