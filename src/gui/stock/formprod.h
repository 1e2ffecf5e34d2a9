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
