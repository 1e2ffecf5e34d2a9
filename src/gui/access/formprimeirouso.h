// TFormPrimeiroUso: the first run. A database without users cannot be
// entered, so before the login this window asks for the house's
// identification and the first user, and offers demonstration data.
#pragma once

#include "gui/app/titledwindow.h"

#include <QLatin1StringView>
#include <QList>
#include <QMap>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormPrimeiroUso : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormPrimeiroUso"};
        static constexpr QLatin1StringView intro{"LabelIntro"};
        static constexpr QLatin1StringView houseName{"EditEmpresa"};
        static constexpr QLatin1StringView address{"EditEndereco"};
        static constexpr QLatin1StringView city{"EditCidade"};
        static constexpr QLatin1StringView state{"EditEstado"};
        static constexpr QLatin1StringView user{"EditUsuario"};
        static constexpr QLatin1StringView password{"EditSenha"};
        static constexpr QLatin1StringView passwordAgain{"EditSenha2"};
        static constexpr QLatin1StringView demoData{"CheckDemo"};
        static constexpr QLatin1StringView cancel{"BitBtn2"};  // "Sair"
        static constexpr QLatin1StringView confirm{"BitBtn1"}; // "Confirmar e Salvar"
    };

    explicit TFormPrimeiroUso(Database &db, QWidget *parent = nullptr);

    // True once the house and the first user are in the database (or
    // another workstation wrote a user meanwhile): the login comes next.
    bool written() const { return m_written; }

    void saveFirstRun(); // "Confirmar e Salvar"
    // Leaving asks first when something was typed.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool somethingTyped() const;

    Database &m_db;
    bool m_written = false;
    QMap<QString, QLineEdit *> m_fields; // "house", "address", ...
    QCheckBox *m_demo = nullptr;
    QList<QObject *> m_confirmKeys; // where Enter confirms
};

} // namespace vellamar::gui
