// TFormProd: the products ("Cadastro de Produtos") on the registry base.
//
// "Novo" draws the product's code from the generator at once and shows it,
// but nothing is written until "Confirmar e Salvar": a product left unsaved
// leaves no row behind, so closing the window has nothing to clean up and
// never touches a product another workstation is still typing in.
// The first "Confirmar e Salvar" of a product with no stock-card line opens
// the initial count (TFormEstIni). "Pesq. Nome" (or F2) searches by name.
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormProd : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The bar's buttons are renamed from the base's and titleClose is the
    // title band's close button, renamed; name, cost, price and barcode are
    // named by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormProd"};
        static constexpr QLatin1StringView newRecord{"SpbAdicionar"};
        static constexpr QLatin1StringView deleteRecord{"SpbExcluir"};
        static constexpr QLatin1StringView close{"SpbSair"};
        static constexpr QLatin1StringView titleClose{"SpeedButton2"};
        static constexpr QLatin1StringView nameSearch{"SpeedButton6"};
        static constexpr QLatin1StringView group{"DBLookupComboBox1"};
        static constexpr QLatin1StringView supplier{"DBLookupComboBox2"};
        static constexpr QLatin1StringView unit{"DBComboBox1"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView averageCost{"DBEdit5"};
        static constexpr QLatin1StringView stock{"DBEdit6"};
        static constexpr QLatin1StringView codeCaption{"LabelCODIGO"};
        static constexpr QLatin1StringView averageCostCaption{"LabelMEDIO"};
        static constexpr QLatin1StringView stockCaption{"LabelESTGERAL"};
        static constexpr QLatin1StringView total{"LabelTotal"};
        static constexpr QLatin1StringView requiredNote{"LabelObrigatorios"};
        static constexpr QLatin1StringView name{"DBEdit2"};
        static constexpr QLatin1StringView cost{"DBEdit3"};
        static constexpr QLatin1StringView price{"DBEdit4"};
        static constexpr QLatin1StringView minimum{"EditMinimo"};
        static constexpr QLatin1StringView barcode{"DBEdit7"};
    };

    explicit TFormProd(Database &db, QWidget *parent = nullptr);

    // "Confirmar e Salvar": saves and, for a product without a stock-card
    // line, opens the initial count. False when nothing was saved.
    bool saveRecord();
    void openNameSearch(); // "Pesq. Nome" and F2
    // Refreshes "Total Itens : 00000".
    void refreshCount();

protected:
    void validate(registries::Record &values, bool isNew) override;
    void newRecord(registries::Record &values) override;
    void recordShown(const registries::Record &values) override;

private:
    void arrange();
    void buildLists();
    void fillLookup(QComboBox *box, const ResultSet &rows, const QString &valueColumn);
    void bindLookup(const QString &column, QComboBox *box);
    void searchPicked();
    void openInitialCount(int code, const QString &name);

    Database &m_db;
    int m_newCode = 0; // the code drawn for the product being started; 0: none
    registries::Record m_shownRow; // the row as read, to write only what changed
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_estoque = nullptr;
    QLineEdit *m_medio = nullptr;
    QComboBox *m_grupo = nullptr;
    QComboBox *m_unidade = nullptr;
    QComboBox *m_fornecedor = nullptr;
    QLabel *m_total = nullptr;
    SearchPanel *m_busca = nullptr;
    QToolButton *m_novo = nullptr;
};

} // namespace vellamar::gui
