// TFormLimpeza: declares a room cleaned and frees it ("Limpeza Efetuada").
#pragma once

#include "gui/app/titledwindow.h"

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormLimpeza : public TitledWindow
{
    Q_OBJECT
public:
    TFormLimpeza(Database &db, const QString &code, const QString &nome, QWidget *parent = nullptr);

private:
    void releaseRoom();

    Database &m_db;
    QString m_code;
};

} // namespace vellamar::gui
