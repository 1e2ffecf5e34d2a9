// TFormImpCaixa: the cash report of a movement chosen among the latest ones
// (or typed by number), put out by the roll report rule.
#pragma once

#include "gui/app/titledwindow.h"

class QComboBox;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormImpCaixa : public TitledWindow
{
    Q_OBJECT
public:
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
