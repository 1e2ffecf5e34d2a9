// TFormLcPro: finds a product by name ("Pesquisa Produtos"). Whichever way
// it closes, its result is the code of the product the list stood on.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class SearchPanel;

class TFormLcPro : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The search keeps the search panel's own names.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormLcPro"};
    };

    explicit TFormLcPro(Database &db, QWidget *parent = nullptr);

    // The chosen product's code; empty when the list was empty.
    QString resultCode() const { return m_result; }
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Database &m_db;
    SearchPanel *m_search = nullptr;
    QString m_result;
};

} // namespace vellamar::gui
