// TFormCheckIn: starts a stay in a free room ("Iniciar Período").
#pragma once

#include "gui/app/titledwindow.h"

#include <QDateTime>

class QLabel;
class QPushButton;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormCheckIn : public TitledWindow
{
    Q_OBJECT
public:
    TFormCheckIn(TLogon &logon, const QString &code, const QString &nome, QWidget *parent = nullptr);

    // The moment the confirmation writes (taken when the window is shown).
    QDateTime moment() const { return m_moment; }
    void setMoment(const QDateTime &moment);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn3Click();

    TLogon &m_logon;
    QString m_code;
    QDateTime m_moment;
    bool m_shown = false;
    QLabel *m_data = nullptr;
    QLabel *m_hora = nullptr;
};

} // namespace vellamar::gui
