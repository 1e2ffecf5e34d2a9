// TFormManSen: the users who may log in ("Cadastro Usuario do Sistema").
// A bar with "&Novo", "&Excluir" and "&Retornar"; the name (typed only for
// a new user), the masked password, the level group "Tipo de Acesso"; the
// grid of users (NOME, and SISTEMA titled "CRIPTY") and "&Confirmar".
//
// A stored password is never read back: the password field starts empty,
// and left so it keeps the user's password ("(sem alteração)"). The box
// "Compatível com terminais antigos" says whether passwords are also kept
// plain for workstations running an older version; turning it off asks.
//
// A user is written only by "&Confirmar", whole (name and password), so
// "&Novo" then "&Retornar" leaves nothing behind. Refusals (a name taken,
// a blank field, the user logged in, the last user with full access) are
// told and nothing is written.
#pragma once

#include "core/access/users.h"
#include "core/registries/recordmodel.h"
#include "core/registries/recordstore.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vellamar::gui {

class TFormManSen : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormManSen"};
        static constexpr QLatin1StringView newUser{"BitBtn3"};    // "&Novo"
        static constexpr QLatin1StringView deleteUser{"BitBtn2"}; // "&Excluir"
        static constexpr QLatin1StringView cancel{"BitBtn1"};     // "&Retornar"
        static constexpr QLatin1StringView nameCaption{"Label1"};
        static constexpr QLatin1StringView name{"DBEdit1"};
        static constexpr QLatin1StringView passwordCaption{"Label2"};
        static constexpr QLatin1StringView password{"DBEdit2"};
        static constexpr QLatin1StringView accessLevel{"RadioGroup1"};
        static constexpr QLatin1StringView fullAccess{"RadioGroup1Total"};
        static constexpr QLatin1StringView cashOnly{"RadioGroup1Caixa"};
        static constexpr QLatin1StringView confirm{"BitBtn5"}; // "&Confirmar"
        static constexpr QLatin1StringView olderWorkstations{"CheckCompativel"};
    };

    // operatorName: the user logged in at this workstation (not deletable).
    TFormManSen(Database &db, const QString &operatorName, QWidget *parent = nullptr);
    ~TFormManSen() override;

    void startNewRecord(); // "&Novo"
    bool saveRecord();     // "&Confirmar": true when written (or nothing to write)
    void deleteRecord();   // "&Excluir"
    // "Compatível com terminais antigos" ticked or cleared.
    void switchPlainPasswords(bool keep);

    // A new user is being typed (not written yet).
    bool isNew() const { return m_new; }
    // The name, password or level differ from what was shown.
    bool isDirty() const;
    // The level the group shows: 0 full access, 1 cash functions only.
    int chosenLevel() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadAt(const QVariant &key);
    void showCurrent();
    void showLevel(int level);
    void syncGrid();
    void onGridRow(int row);
    void showPlainPasswordChoice();

    UserAccounts m_accounts;
    registries::RecordStore m_store;
    std::unique_ptr<registries::RecordTableModel> m_model;
    std::unique_ptr<registries::RecordCursor> m_cursor;
    bool m_new = false;
    bool m_syncing = false;
    QString m_shownName;
    QString m_shownPassword;
    int m_shownLevel = 0;

    QPushButton *m_novo = nullptr;     // BitBtn3
    QPushButton *m_excluir = nullptr;  // BitBtn2
    QPushButton *m_retornar = nullptr; // BitBtn1
    QPushButton *m_confirmar = nullptr; // BitBtn5
    QLineEdit *m_nome = nullptr;       // DBEdit1
    QLineEdit *m_senha = nullptr;      // DBEdit2
    QGroupBox *m_nivel = nullptr;      // RadioGroup1
    QRadioButton *m_total = nullptr;
    QRadioButton *m_caixa = nullptr;
    QTableView *m_grid = nullptr;      // DBGrid1
    QCheckBox *m_compativel = nullptr; // CheckCompativel
};

} // namespace vellamar::gui
