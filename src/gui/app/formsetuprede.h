// TFormSetupRede: where this workstation stores its database server address.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QLineEdit;
class QRadioButton;

namespace vellamar::gui {

class TFormSetupRede : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormSetupRede"};
        static constexpr QLatin1StringView intro{"Label1"};
        static constexpr QLatin1StringView addressCaption{"Label2"};
        static constexpr QLatin1StringView serverAddress{"Edit1"};
        static constexpr QLatin1StringView role{"RadioGroup1"};
        static constexpr QLatin1StringView server{"RadioServidor"};
        static constexpr QLatin1StringView terminal{"RadioTerminal"};
        static constexpr QLatin1StringView codeCaption{"LabelCodigo"};
        static constexpr QLatin1StringView serverCode{"EditCodigo"};
        static constexpr QLatin1StringView note{"Memo1"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "&R-Retornar"
        static constexpr QLatin1StringView confirm{"BitBtn1"}; // "&C-Confirmar"
    };

    explicit TFormSetupRede(const QString &iniPath, QWidget *parent = nullptr);

    // True once the file was written and the program should end.
    bool saved() const { return m_saved; }

    // The note for a server: the leftover files to delete are looked for in
    // this program's own folder (where its settings file and database live).
    static QString noteText(const QString &homeFolder);
    // Whether address is this computer's own (127.x, localhost, with or
    // without a port).
    static bool namesThisComputer(const QString &address);

private:
    void saveServerAddress();

    QString m_iniPath;
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_code = nullptr;
    QRadioButton *m_servidor = nullptr;
    QRadioButton *m_terminal = nullptr;
    bool m_saved = false;
};

} // namespace vellamar::gui
