// TFormLcPro: finds a product by name ("Pesquisa Produtos"). Whichever way
// it closes, its result is the code of the product the list stood on.
#pragma once

#include "gui/app/titledwindow.h"

class QLineEdit;
class QTableWidget;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

class TFormLcPro : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormLcPro(TLogon &logon, QWidget *parent = nullptr);

    // The chosen product's code; empty when the list was empty.
    QString resultCode() const { return m_result; }
    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Edit1Change(const QString &text);
    QString currentCode() const;

    TLogon &m_logon;
    QLineEdit *m_edit = nullptr;
    QTableWidget *m_grid = nullptr;
    QString m_result;
};

} // namespace vellamar::gui
