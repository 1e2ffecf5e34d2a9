// TFormEstIni: a product's initial stock count ("Estoque Inicial"). The
// count typed is recorded when the window closes, whichever way it is
// closed: one stock-card line and the product's general stock, together.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormEstIni : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // close is the title band's close button, renamed.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormEstIni"};
        static constexpr QLatin1StringView close{"SpeedButton3"};
        static constexpr QLatin1StringView frame{"GroupBox1"};
        static constexpr QLatin1StringView heading{"Label1"};
        static constexpr QLatin1StringView productName{"Label2"};
        static constexpr QLatin1StringView countCaption{"Label3"};
        static constexpr QLatin1StringView count{"Edit2"};
        static constexpr QLatin1StringView confirm{"BitBtn3"};
    };

    // code: the product the count is for; name: shown under the heading.
    TFormEstIni(Database &db, int code, const QString &name, QWidget *parent = nullptr);

    void saveAndClose(); // "Confirmar "
    // True once the count was written (false after a failure, or before closing).
    bool recorded() const { return m_recorded; }

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void record();

    Database &m_db;
    int m_code;
    bool m_done = false;
    bool m_recorded = false;
    QLineEdit *m_count = nullptr;
    QPushButton *m_confirmar = nullptr;
};

} // namespace vellamar::gui
