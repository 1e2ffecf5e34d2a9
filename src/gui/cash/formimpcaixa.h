// TFormImpCaixa: the cash report of a movement chosen among the latest ones
// (or typed by number), put out by the roll report rule.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

class QComboBox;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormImpCaixa : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormImpCaixa"};
        static constexpr QLatin1StringView movementCaption{"Label1"};
        static constexpr QLatin1StringView movement{"ComboBox1"};
        static constexpr QLatin1StringView movementTyped{"ComboBox1Edit"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "Retornar"
        static constexpr QLatin1StringView confirm{"BitBtn3"}; // "Confirmar"
    };

    explicit TFormImpCaixa(Database &db, QWidget *parent = nullptr);

    void FormShow();
    void printReport(); // "Confirmar"

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database &m_db;
    bool m_shown = false;
    QComboBox *m_combo = nullptr;
};

} // namespace vellamar::gui
