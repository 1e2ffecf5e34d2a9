// TFormCliente: the guests ("Cadastro de Hospedes") on the registry base:
// "Novo ", "Pesquisa" (by name, 78 at most), "Exluir", the navigator,
// "Retornar" and "Confirmar e Salvar"; the guest's fields in their entry
// order.
//
// Leaving the CPF field looks the CPF up: typing the CPF of another guest
// moves to that guest. What was typed into the guest shown is not dropped
// silently: the operator is asked whether to save it first. A CPF keeps its
// leading zeros, and a guest stored without them is still found. An
// 11-digit CPF whose check digits are wrong is warned about and may be kept
// (foreign documents are not checked).
#pragma once

#include "gui/registries/registrywindow.h"

#include <QLatin1StringView>

class QLineEdit;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormCliente : public RegistryWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The bar's buttons are renamed from the base's; the entries are named
    // by the table's description.
    struct Names : RegistryWindow::Names
    {
        static constexpr QLatin1StringView window{"TFormCliente"};
        static constexpr QLatin1StringView newRecord{"SpeedButton1"};
        static constexpr QLatin1StringView nameSearch{"SpeedButton2"};
        static constexpr QLatin1StringView deleteRecord{"SpeedButton3"};
        static constexpr QLatin1StringView close{"SpeedButton4"};
        static constexpr QLatin1StringView code{"DBEdit1"};
        static constexpr QLatin1StringView name{"DBEdit2"};
        static constexpr QLatin1StringView address{"DBEdit3"};
        static constexpr QLatin1StringView number{"DBEdit4"};
        static constexpr QLatin1StringView city{"DBEdit5"};
        static constexpr QLatin1StringView state{"DBEdit6"};
        static constexpr QLatin1StringView cep{"DBEdit7"};
        static constexpr QLatin1StringView nationality{"DBEdit8"};
        static constexpr QLatin1StringView mobile{"DBEdit9"};
        static constexpr QLatin1StringView telephone{"DBEdit10"};
        static constexpr QLatin1StringView email{"DBEdit11"};
        static constexpr QLatin1StringView rg{"DBEdit12"};
        static constexpr QLatin1StringView cpf{"DBEdit18"};
    };

    explicit TFormCliente(Database &db, QWidget *parent = nullptr);

    // Leaving the CPF field: the look-up and the check of the digits.
    // False when the operator is kept in the field (or the save asked for
    // failed).
    bool lookUpCpfOnLeave();

protected:
    void validate(registries::Record &values, bool isNew) override;
    void recordShown(const registries::Record &values) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    // Puts the entries back to the guest as last shown (drops what was typed).
    void restoreShown();
    // Asks about wrong check digits of cpf unless already accepted or
    // stored so; false when the operator wants to correct it.
    bool cpfAccepted(const QString &cpf);

    QLineEdit *m_cpf = nullptr;
    registries::Record m_shown;  // the guest as last shown in the entries
    QString m_acceptedCpf;       // a CPF with wrong digits the operator kept
    bool m_inExit = false;
};

} // namespace vellamar::gui
