// TformEstFicha: "Ficha de movimento do produto", one product's stock-card
// lines in a period with the period's totals and the current stock, shown
// in the preview.
#pragma once

#include "core/app/clock.h"

#include "gui/app/titledwindow.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TformEstFicha : public TitledWindow
{
    Q_OBJECT
public:
    // The period starts 30 days before today and ends today.
    explicit TformEstFicha(Database &db, QWidget *parent = nullptr, const QDate &today = clock::today());

    void lookUpProductOnLeave(); // leaving the code: the product's name, or "Produto Nao Localizado"
    void openProductLookUp();    // the product look-up
    void printReport();          // "Imprimir"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database &m_db;
    QLineEdit *m_code = nullptr;
    QLabel *m_nome = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QPushButton *m_retornar = nullptr;
};

} // namespace vellamar::gui
