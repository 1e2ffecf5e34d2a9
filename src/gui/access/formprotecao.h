// TFormProtecao: the login. The user name and the password, both shown in
// capitals; the fourth failed confirmation ends the program. After a user's
// fourth failure in a row (in this run or an earlier one) the window says
// how long that user must wait.
#pragma once

#include "core/access/login.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormProtecao : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormProtecao"};
        static constexpr QLatin1StringView banner{"Image1"};
        static constexpr QLatin1StringView userCaption{"Label1"};
        static constexpr QLatin1StringView passwordCaption{"Label2"};
        static constexpr QLatin1StringView user{"Edit2"};
        static constexpr QLatin1StringView password{"Edit1"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "Sair"
        static constexpr QLatin1StringView confirm{"BitBtn1"}; // "Confirmar"
    };

    explicit TFormProtecao(Database &db, QWidget *parent = nullptr);

    bool succeeded() const { return m_success; }
    // True when the attempts ran out (the program must end).
    bool exhausted() const { return m_exhausted; }
    int failures() const { return m_gate.failures(); }

    void logIn();       // "Confirmar"
    void closeWindow(); // "Sair"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database &m_db;
    LoginGate m_gate;
    bool m_success = false;
    bool m_exhausted = false;
    QLineEdit *m_edit2 = nullptr; // user name
    QLineEdit *m_edit1 = nullptr; // password
    QPushButton *m_bitBtn1 = nullptr;
    QPushButton *m_bitBtn2 = nullptr;
};

// Shows what is typed in capitals, keeping the cursor where it was.
void upperCaseAsTyped(QLineEdit *edit);

} // namespace vellamar::gui
