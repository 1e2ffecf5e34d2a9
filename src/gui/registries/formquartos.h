// TFormQuartos: the rooms ("Cadastro de Apartamentos"). The code field
// drives the window: leaving it with a code finds that room and shows it,
// or offers to add it ("Apartamento não cadastrado, Cadastra?"); "Confirmar
// e Salvar" changes the room of that code or adds it. "Novo Apto" empties
// only the code, so rooms alike are added by typing their codes. "Em
// Manutenção" puts a room into maintenance (never an occupied one) and
// takes it out again (free). Moving to another room drops what was typed.
//
// Built on TitledWindow rather than RegistryWindow: a room is chosen by its
// code, not by the current row, and moving drops changes instead of saving
// them, so the base's "Novo "/save-on-move shape does not fit. The record
// store, the grid model and the search panel of the base are reused.
#pragma once

#include "core/registries/recordmodel.h"
#include "core/registries/rooms.h"
#include "gui/app/titledwindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class SearchPanel;

class TFormQuartos : public TitledWindow
{
    Q_OBJECT
public:
    explicit TFormQuartos(Database &db, QWidget *parent = nullptr);
    ~TFormQuartos() override;

    registries::RoomStore &store() { return m_store; }
    // The grid's current row; -1 when none.
    int currentRow() const { return m_row; }

    // --- actions ---------------------------------------------------------
    void startNewRecord(); // "Novo Apto"
    void saveRecord();     // "Confirmar e Salvar"
    void deleteRecord();   // "Exluir"
    void openNameSearch(); // "Pesq. Nome"
    // Leaving the code field: the code in four digits, the room shown or
    // the question to add it. False when the code was refused or the
    // operator answered Não.
    bool lookUpRoomOnLeave();

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void reloadRows(const QVariant &key);
    void BuscaClick(int row);
    void showRoom(const registries::Record &room);
    void setMaintenanceFrom(const QVariant &bloqueado);
    void setCategory(const QVariant &id);
    QVariant category() const;
    void selectGridRow(int row);
    void updateButtons();
    void moveTo(int row);
    void searchPicked();

    Database &m_db;
    registries::RoomStore m_store;
    std::unique_ptr<registries::RecordTableModel> m_model;
    int m_row = -1;
    QString m_checkedCode; // the code the fields were last filled for
    bool m_adding = false;      // the operator chose to add the room of that code
    bool m_codeRefused = false; // the code typed was refused and not changed since
    bool m_inExit = false;
    bool m_closing = false;
    bool m_loaded = false;
    bool m_syncing = false;

    QToolButton *m_novo = nullptr;
    QToolButton *m_excluir = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_pesquisa = nullptr;
    QToolButton *m_retornar = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QComboBox *m_categoria = nullptr;
    QCheckBox *m_manutencao = nullptr;
    QPushButton *m_salvar = nullptr;
    QTableView *m_grid = nullptr;
    SearchPanel *m_search = nullptr;
};

} // namespace vellamar::gui
