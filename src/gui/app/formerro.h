// TFormErro: the server could not be reached at start-up. "Conectar" falls
// back to the local database file, "Configurar Rede" corrects the address
// and tries again, "Abortar" ends the program.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

namespace vellamar::gui {

class TFormErro : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormErro"};
        static constexpr QLatin1StringView heading{"Label1"};
        static constexpr QLatin1StringView serverAddress{"Label2"};
        static constexpr QLatin1StringView networkHint{"Label3"};
        static constexpr QLatin1StringView serverHint{"Label4"};
        static constexpr QLatin1StringView terminalHint{"Label5"};
        static constexpr QLatin1StringView engineDetail{"LabelDetalhe"};
        static constexpr QLatin1StringView abort{"Button1"};        // "Abortar"
        static constexpr QLatin1StringView connectLocal{"Button2"}; // "Conectar"
        static constexpr QLatin1StringView configureNetwork{"Button3"}; // "Configurar Rede"
    };

    enum Choice { Abortar = 0, Conectar = 1, ConfigurarRede = 2 };
    // reason: why the server could not be reached, in the operator's words.
    explicit TFormErro(const QString &serverAddress, const QString &reason = {}, QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }

private:
    Choice m_choice = Abortar;
};

} // namespace vellamar::gui
