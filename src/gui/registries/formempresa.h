// TFormEmpresa: the house's identification ("Cadastro do Hotel"). Name,
// address, city and state can be corrected by a full-access operator
// (level 0) and are shown only to anyone else; "CNPJ" and "I Estadual" are
// typed by all. Leaving ("Retornar" or the title band's close button)
// saves what was typed; a refused save is told with the question whether to
// leave without saving, and "Não" keeps the window open to correct it.
#pragma once

#include "core/registries/tablespec.h"
#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <QList>

class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormEmpresa : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries are named by the table's description.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormEmpresa"};
        static constexpr QLatin1StringView close{"BitBtn1"};
        static constexpr QLatin1StringView name{"DBEdit1"};
        static constexpr QLatin1StringView address{"DBEdit2"};
        static constexpr QLatin1StringView city{"DBEdit3"};
        static constexpr QLatin1StringView state{"DBEdit4"};
        static constexpr QLatin1StringView cnpj{"DBEdit5"};
        static constexpr QLatin1StringView stateRegistration{"DBEdit6"};
    };

    explicit TFormEmpresa(Database &db, QWidget *parent = nullptr);

    // Saves and closes ("Retornar"); stays open when the save failed and
    // the operator chose to correct it.
    void saveAndClose();
    // Whether the identity fields take typing (the operator's level).
    bool identityEditable() const { return m_identity; }

    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    registries::Record collect() const;
    bool save();

    Database &m_db;
    QList<QLineEdit *> m_edits; // in the order of companyTable().fields
    QPushButton *m_retornar = nullptr;
    registries::Record m_shown;
    bool m_loaded = false;
    bool m_identity = false;
};

} // namespace vellamar::gui
