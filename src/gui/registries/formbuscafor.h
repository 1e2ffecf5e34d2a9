// TFormBuscaFor: the supplier look-up ("Pesquisa Fornecedores"). The first
// 30 suppliers whose name holds what is typed in "Digite", by name, with
// code and CNPJ. Enter in the entry or the list, a double click or the
// close button closes it; its answer is the code of the supplier the list
// stood on (empty when the list is empty).
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>

#include <memory>

namespace vellamar {
class Database;
}
namespace vellamar::registries {
class RecordStore;
}

namespace vellamar::gui {

class SearchPanel;

class TFormBuscaFor : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entry and the caption keep the search panel's own names.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormBuscaFor"};
        static constexpr QLatin1StringView searchPanel{"PanelBusca"};
        static constexpr QLatin1StringView supplierList{"DBGrid1"};
    };

    explicit TFormBuscaFor(Database &db, QWidget *parent = nullptr);
    ~TFormBuscaFor() override;

    // The code chosen when the window closed ("" when none).
    QString codigo() const { return m_codigo; }
    SearchPanel *panel() const { return m_panel; }

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<registries::RecordStore> m_store;
    SearchPanel *m_panel = nullptr;
    QString m_codigo;
    bool m_started = false;
};

} // namespace vellamar::gui
