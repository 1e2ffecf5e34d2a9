// The ribbon of the main window: its tabs, groups and commands, and what
// each command opens.
#include "gui/main/formprincipal.h"

#include "core/app/home.h"
#include "core/app/database.h"
#include "core/app/session.h"
#include "gui/app/formsetuprede.h"
#include "gui/app/prompts.h"
#include "gui/cash/formcaixa.h"
#include "gui/main/artwork.h"
#include "gui/main/ribbon.h"
#include "gui/main/roomboard.h"
#include "gui/stays/formconfig.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// One phrase shared by the tooltips of disabled buttons and by notAvailable, so both say the same
// words.
QString soonText()
{
    return u"Disponível em breve"_s;
}

} // namespace

// Describes the whole ribbon as a nested table of tabs, groups and commands, then walks it in
// order and creates a tab, its groups and a large button for each command. The buttons are found
// later by object name: m_available records, under the lowercased name, whether each command does
// anything.
void TFormPrincipal::buildRibbon()
{
    using Handler = void (TFormPrincipal::*)();
    // name becomes the button's object name and, lowercased, its key in m_available; handler is a
    // member function run on click.
    struct Cmd
    {
        QLatin1StringView name;
        const char *caption;
        const char *icon;
        Handler handler; // null: its window is not in this version yet
    };
    struct Group
    {
        const char *caption;
        QList<Cmd> commands;
    };
    struct Tab
    {
        const char *caption;
        QList<Group> groups;
    };
    // All exit commands share this null handler, so the loop below recognises them by their
    // caption; without that check they would be disabled as "soon".
    const Handler sair = nullptr;
    // Entries such as {"", {}} add a group with an empty caption and no buttons.
    const QList<Tab> tabs = {
        {"Principal",
         {{"", {}},
          {"Relatórios",
           {{Names::cashReportCommand, "Imprimir Caixa", "relatorio", &TFormPrincipal::openCashReportWindow},
            {Names::cashCommand, "Abrir Fechar Caixa", "caixa", &TFormPrincipal::openCashWindow},
            {Names::financialMovementCommand, "Movimento Financeiro", "relatorio",
             &TFormPrincipal::openFinancialMovementWindow},
            // Stays under an agreement are entered at check-in, so their
            // report and the agreements registry are on the ribbon.
            {Names::agreementReportCommand, "Reserva por convênio", "relatorio",
             &TFormPrincipal::openAgreementReportWindow},
            {Names::reservationMapCommand, "Mapa de Reserva", "mapa",
             &TFormPrincipal::openReservationMapWindow}}},
          {"", {}},
          {"Saida", {{Names::exitCommand, "Sair do Sistema", "sair", sair}}}}},
        {"Cadastro",
         {{"", {}},
          {"Dependências",
           {{Names::roomsCommand, "Cadastro Quarto", "quarto", &TFormPrincipal::openRoomsWindow},
            {Names::roomCategoriesCommand, "Tipos de Quartos", "quarto",
             &TFormPrincipal::openRoomCategoriesWindow}}},
          {"Cadastros",
           {{Names::guestsCommand, "Cadastro Clientes", "cadastro", &TFormPrincipal::openGuestsWindow},
            {Names::suppliersCommand, "Cadastro Fornecedor", "cadastro",
             &TFormPrincipal::openSuppliersWindow},
            {Names::usersCommand, "Cadastro Usúario", "cadastro", &TFormPrincipal::openUsersWindow},
            {Names::companyCommand, "Cadastro Empresa", "cadastro", &TFormPrincipal::openCompanyWindow},
            {Names::paymentFormsCommand, "Tipos de Pagamentos", "caixa",
             &TFormPrincipal::openPaymentFormsWindow},
            {Names::agreementTypesCommand, "Tipo Convenios ", "cadastro",
             &TFormPrincipal::openAgreementTypesWindow},
            {Names::registriesExitCommand, "Sair do Sistema", "sair", sair}}}}},
        {"Estoque",
         {{"Controle do Estoque",
           {{Names::productsCommand, "Cadastro Produto", "estoque", &TFormPrincipal::openProductsWindow},
            {Names::stockMovementCommand, "Movimenta Estoque", "estoque",
             &TFormPrincipal::openStockMovementWindow},
            {Names::productGroupsCommand, "Grupo Produtos", "estoque",
             &TFormPrincipal::openProductGroupsWindow}}},
          {"Relatórios do Estoque",
           {{Names::stockBalanceCommand, "Relatório Estoque Atual", "relatorio",
             &TFormPrincipal::openStockBalanceWindow},
            {Names::stockCardCommand, "Ficha do Produto", "relatorio", &TFormPrincipal::openStockCardWindow},
            {Names::stockExitCommand, "Sair do Sistema", "sair", sair}}}}},
        {"Configuração",
         {{"Configuração",
           {{Names::billingSettingsCommand, "Configuração de Tempo e Cobrança", "config",
             &TFormPrincipal::openBillingSettingsWindow},
            {Names::networkSetupCommand, "Configura Rede (IP Servidor)", "rede",
             &TFormPrincipal::openNetworkSetupWindow},
            {Names::logCommand, "Logs do Sistema", "relatorio", &TFormPrincipal::openLogWindow},
            {Names::backupCommand, "Backup", "config", &TFormPrincipal::openBackupWindow},
            {Names::restoreCommand, "Restaurar", "config", &TFormPrincipal::openRestoreWindow},
            {Names::backupFolderCommand, "Pasta do Backup", "config", &TFormPrincipal::chooseBackupFolder},
            {Names::protectServerCommand, "Proteger servidor", "rede", &TFormPrincipal::openProtectServerWindow},
            {Names::closeDefaultPasswordCommand, "Encerrar senha padrão", "rede",
             &TFormPrincipal::openCloseDefaultPasswordWindow},
            {Names::settingsExitCommand, "Sair do Sistema", "sair", sair}}}}},
    };

    for (const Tab &tab : tabs) {
        // addTab returns the tab's index, which addGroup needs in order to place each group under
        // its tab.
        const int t = m_ribbon->addTab(QString::fromUtf8(tab.caption));
        for (const Group &group : tab.groups) {
            RibbonGroup *g = m_ribbon->addGroup(t, QString::fromUtf8(group.caption));
            for (const Cmd &cmd : group.commands) {
                const QString name = cmd.name;
                const QString caption = QString::fromUtf8(cmd.caption);
                QToolButton *b = g->addLargeButton(name, caption, ribbonIcon(QString::fromLatin1(cmd.icon)));
                // The match is on the exact caption, so an exit command spelt differently would
                // count as an unavailable command.
                const bool closes = caption == u"Sair do Sistema"_s;
                // For example, "Backup" has a handler and "Sair do Sistema" closes the window, so
                // both are true; a command with a null handler and another caption is false.
                const bool available = closes || cmd.handler != nullptr;
                // Lowercased so that lookups by name ignore case, as command() does.
                m_available.insert(name.toLower(), available);
                if (closes) {
                    // Exit closes the main window directly, without a handler.
                    connect(b, &QToolButton::clicked, this, &QWidget::close);
                } else if (cmd.handler) {
                    // Copied into the lambda so that each button calls its own command.
                    const Handler h = cmd.handler;
                    connect(b, &QToolButton::clicked, this, [this, h] {
                        // The handler may close this window (network setup after a save, or a
                        // restore that went through), so the steps below run only while the window
                        // still exists.
                        const QPointer<TFormPrincipal> self(this);
                        (this->*h)();
                        // Stock may have moved (a product, an entry, a sale).
                        if (self && m_db.isOpen())
                            refreshStockWarning(true);
                        // Once the command's window is gone the board takes the
                        // keyboard back, so a room code can be typed at once.
                        // Not when another window of the program is up.
                        const QWidget *active = QApplication::activeWindow();
                        // An active window that is no longer visible is taken as the command's
                        // dialog on its way out.
                        if (self && m_board && m_board->isVisible()
                            && (!active || active == this || !active->isVisible()))
                            m_board->setFocus(Qt::OtherFocusReason);
                    });
                } else {
                    // Commands without a handler stay on the ribbon, disabled, with a tooltip such
                    // as "Backup - Disponível em breve".
                    b->setEnabled(false);
                    b->setToolTip(caption + u" - "_s + soonText());
                }
            }
        }
    }

    // The commands no group shows: reachable in code only.
    const std::pair<QLatin1StringView, const char *> hidden[] = {
        {Names::occupancyMapCommand, "Mapa de Ocupação"},
    };
    // Hidden commands are tool buttons that are children of this window and never shown; m_hidden
    // keeps them under their lowercased object name, so command() and allCommands() find them like
    // ribbon buttons.
    for (const auto &[n, c] : hidden) {
        auto *b = new QToolButton(this);
        b->setObjectName(n);
        b->setText(QString::fromUtf8(c));
        b->setToolTip(QString::fromUtf8(c));
        b->hide();
        m_hidden.insert(b->objectName().toLower(), b);
    }
    // The occupancy map counts as available and its hidden button rebuilds the room board; the key
    // matches the lowercased name used for the insert above.
    const QString occupancyMap = QString(Names::occupancyMapCommand).toLower();
    m_available.insert(occupancyMap, true);
    connect(m_hidden.value(occupancyMap), &QToolButton::clicked, this, &TFormPrincipal::rebuildRoomBoard);
}

// The ribbon's buttons come first, in the order items() gives them, and the hidden ones after.
QList<QToolButton *> TFormPrincipal::allCommands() const
{
    QList<QToolButton *> all = m_ribbon->items();
    for (QToolButton *b : m_hidden)
        all << b;
    return all;
}

// Searches the ribbon first, ignoring case, and then the hidden buttons by lowercased name;
// returns null when no command has that name.
QToolButton *TFormPrincipal::command(const QString &name) const
{
    for (QToolButton *b : m_ribbon->items()) {
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    return m_hidden.value(name.toLower());
}

void TFormPrincipal::notAvailable(const QString &caption)
{
    // For example, "Backup: Disponível em breve."
    informar(u"%1: %2."_s.arg(caption, soonText()), this);
}

// The cash window is destroyed in its own scope before MostraCaixa rewrites the cash display,
// still inside the busy count; room changes are caught up only once the busy count has dropped.
void TFormPrincipal::openCashWindow()
{
    {
        BusyGuard busy(m_busy);
        {
            TFormCaixa caixa(m_db, this);
            Prompts::execWindow(&caixa);
        }
        // Rewritten whether or not anything changed.
        MostraCaixa();
    }
    catchUpWithRooms();
}

void TFormPrincipal::openNetworkSetupWindow()
{
    bool saved = false;
    {
        BusyGuard busy(m_busy);
        // The settings file is the one in this session's home, the file whose server address the
        // window edits.
        TFormSetupRede rede(settingsFilePath(session().home), this);
        Prompts::execWindow(&rede);
        saved = rede.saved();
    }
    // A new server address takes effect at the next start.
    if (saved) {
        // Returning here skips catching up with rooms, since the window is closing.
        close();
        return;
    }
    catchUpWithRooms();
}

void TFormPrincipal::openBillingSettingsWindow()
{
    {
        BusyGuard busy(m_busy);
        // The billing settings window runs inside the busy count, like every other command window.
        openFormConfig(m_db, this);
    }
    catchUpWithRooms();
}

// Target of the hidden "Mapa de Ocupação" command: builds the room board again.
void TFormPrincipal::rebuildRoomBoard()
{
    MontaQuartos();
}

} // namespace vellamar::gui
