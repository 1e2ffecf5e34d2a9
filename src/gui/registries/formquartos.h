// TFormQuartos: the rooms ("Cadastro de Apartamentos"). The code field
// drives the window: leaving it with a code finds that room and shows it,
// or offers to add it ("Apartamento não cadastrado, Cadastra?"); "Confirmar
// e Salvar" changes the room of that code or adds it. "Novo Apto" empties
// only the code, so rooms alike are added by typing their codes. "Em
// Manutenção" puts a room into maintenance (never an occupied one) and
// takes it out again (free). Moving to another room drops what was typed.
// The window opens with its entries empty and the first room current in
// the grid, shown once it is chosen.
//
// Built on RegistryWindow (bar, navigator, grid, search panel): the grid
// lists the rooms with their category's name, and a room is written and
// deleted through RoomStore, which keeps codes unique and the state rules.
#pragma once

#include "core/registries/rooms.h"
#include "gui/registries/registrywindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormQuartos : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The bar, the grid and the search panel are the base's.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormQuartos"};
        static constexpr QLatin1StringView code{"MaskEdit1"};
        static constexpr QLatin1StringView description{"Edit2"};
        static constexpr QLatin1StringView category{"DBLookupComboBox1"};
        static constexpr QLatin1StringView maintenance{"CheckBox1"};
        static constexpr QLatin1StringView codeCaption{"Label1"};
        static constexpr QLatin1StringView descriptionCaption{"Label2"};
        static constexpr QLatin1StringView categoryCaption{"Label3"};
    };

    explicit TFormQuartos(Database &db, QWidget *parent = nullptr);

    registries::RoomStore &roomStore() { return m_rooms; }

    // Leaving the code field: the code in four digits, the room shown or
    // the question to add it. False when the code was refused or the
    // operator answered Não.
    bool lookUpRoomOnLeave();

protected:
    bool readyToSave() override;
    QVariant writeRecord(const registries::Record &values, bool isNew) override;
    void removeRecord(const QVariant &key) override;
    void reloadRows(const QVariant &key) override;
    QString failureText(Failure failure) const override;
    bool entriesOpen() const override;
    void buttonsUpdated() override;
    void newRecord(registries::Record &values) override;
    void recordShown(const registries::Record &values) override;
    void searchPicked() override;
    bool leaving() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEntries();
    // Shows the room of that key, reading the list again first when it is
    // not in it (added on another workstation).
    void goToRoom(const QVariant &key);
    void setMaintenanceFrom(const QVariant &bloqueado);
    void setCategory(const QVariant &id);
    QVariant category() const;
    void updateSaveButton();

    registries::RoomStore m_rooms;
    QString m_checkedCode; // the code the fields were last filled for
    bool m_adding = false;      // the operator chose to add the room of that code
    bool m_codeRefused = false; // the code typed was refused and not changed since
    bool m_inExit = false;
    bool m_closing = false;
    bool m_categoriesRead = false;

    QToolButton *m_excluir = nullptr;
    QPushButton *m_salvar = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QComboBox *m_categoria = nullptr;
    QCheckBox *m_manutencao = nullptr;
};

} // namespace vellamar::gui
