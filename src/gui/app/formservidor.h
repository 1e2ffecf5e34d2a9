// TFormServidor: protecting the house's database server ("Proteger
// servidor") and closing its default SYSDBA password ("Encerrar senha
// padrão"). One window for both: the server's current SYSDBA password is
// typed, the work runs in core (serverlogin.h), and what must be written
// down (the code for the other workstations, or SYSDBA's new password) is
// shown once, to be copied.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar::gui {

class TFormServidor : public TitledWindow
{
    Q_OBJECT
public:
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormServidor"};
        static constexpr QLatin1StringView intro{"LabelExplica"};
        static constexpr QLatin1StringView passwordCaption{"LabelSenha"};
        static constexpr QLatin1StringView password{"EditSenha"};
        static constexpr QLatin1StringView resultCaption{"LabelResultado"};
        static constexpr QLatin1StringView result{"EditResultado"};
        static constexpr QLatin1StringView copy{"BtnCopiar"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "&R-Retornar"
        static constexpr QLatin1StringView confirm{"BitBtn1"}; // "&C-Confirmar"
    };

    enum class Action { Protect, CloseDefaultPassword };

    // home: this workstation's folder; operatorName: who the log names.
    TFormServidor(Action action, const QString &home, const QString &operatorName, QWidget *parent = nullptr);

    // True once the work was done (the result is on show).
    bool done() const { return m_done; }

private:
    void runAction();
    void copyResult();
    void showResult(const QString &caption, const QString &text);

    Action m_action;
    QString m_home;
    QString m_operator;
    QLineEdit *m_password = nullptr;
    QLabel *m_resultCaption = nullptr;
    QLineEdit *m_result = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_done = false;
};

} // namespace vellamar::gui
