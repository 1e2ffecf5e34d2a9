// TFormLimpeza: declares a room cleaned and frees it ("Limpeza Efetuada").
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormLimpeza : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormLimpeza"};
        static constexpr QLatin1StringView roomCode{"Label11"};
        static constexpr QLatin1StringView roomName{"Label4"};
        static constexpr QLatin1StringView close{"SpeedButton4"};
        static constexpr QLatin1StringView release{"BitBtn3"};
    };

    TFormLimpeza(Database &db, const QString &code, const QString &nome, QWidget *parent = nullptr);

private:
    void releaseRoom();

    Database &m_db;
    QString m_code;
};

} // namespace vellamar::gui
