// TFormPrincipal: the program's one long-lived window.
#pragma once

#include <QMainWindow>

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormPrincipal(TLogon &logon, QWidget *parent = nullptr);

    // FormCreate's work: schema upgrade, caption, login. False when the
    // program must end (exitCode() tells with what).
    bool startUp();
    int exitCode() const { return m_exitCode; }

    TLogon &logon() { return m_logon; }

private:
    TLogon &m_logon;
    int m_exitCode = 0;
};

} // namespace vellamar::gui
