// TFormErro: the server could not be reached at start-up. "Conectar" falls
// back to the local database file, "Abortar" ends the program.
#pragma once

#include "gui/app/titledwindow.h"

namespace vellamar::gui {

class TFormErro : public TitledWindow
{
    Q_OBJECT
public:
    enum Choice { Abortar = 0, Conectar = 1 };
    explicit TFormErro(const QString &serverAddress, const QString &engineText = {},
                       QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }

private:
    Choice m_choice = Abortar;
};

} // namespace vellamar::gui
