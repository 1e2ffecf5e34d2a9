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

QString soonText()
{
    return u"Disponível em breve"_s;
}

} // namespace

void TFormPrincipal::buildRibbon()
{
    using Handler = void (TFormPrincipal::*)();
    struct Cmd
    {
        const char *name;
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
    const Handler sair = nullptr;
    const QList<Tab> tabs = {
        {"Principal",
         {{"", {}},
          {"Relatórios",
           {{"dxBarLargeButton4", "Imprimir Caixa", "relatorio", &TFormPrincipal::openCashReportWindow},
            {"dxBarLargeButton1", "Abrir Fechar Caixa", "caixa", &TFormPrincipal::openCashWindow},
            {"dxBarLargeButton30", "Movimento Financeiro", "relatorio",
             &TFormPrincipal::openFinancialMovementWindow},
            // Stays under an agreement are entered at check-in, so their
            // report and the agreements registry are on the ribbon.
            {"dxBarLargeButton31", "Reserva por convênio", "relatorio",
             &TFormPrincipal::openAgreementReportWindow},
            {"dxBarLargeButton36", "Mapa de Reserva", "mapa", &TFormPrincipal::openReservationMapWindow}}},
          {"", {}},
          {"Saida", {{"dxBarLargeButton2", "Sair do Sistema", "sair", sair}}}}},
        {"Cadastro",
         {{"", {}},
          {"Dependências",
           {{"dxBarLargeButton6", "Cadastro Quarto", "quarto", &TFormPrincipal::openRoomsWindow},
            {"dxBarLargeButton7", "Tipos de Quartos", "quarto", &TFormPrincipal::openRoomCategoriesWindow}}},
          {"Cadastros",
           {{"dxBarLargeButton16", "Cadastro Clientes", "cadastro", &TFormPrincipal::openGuestsWindow},
            {"dxBarLargeButton10", "Cadastro Fornecedor", "cadastro", &TFormPrincipal::openSuppliersWindow},
            {"dxBarLargeButton20", "Cadastro Usúario", "cadastro", &TFormPrincipal::openUsersWindow},
            {"dxBarLargeButton9", "Cadastro Empresa", "cadastro", &TFormPrincipal::openCompanyWindow},
            {"dxBarLargeButton14", "Tipos de Pagamentos", "caixa", &TFormPrincipal::openPaymentFormsWindow},
            {"dxBarLargeButton8", "Tipo Convenios ", "cadastro", &TFormPrincipal::openAgreementTypesWindow},
            {"dxBarLargeButton13", "Sair do Sistema", "sair", sair}}}}},
        {"Estoque",
         {{"Controle do Estoque",
           {{"dxBarLargeButton11", "Cadastro Produto", "estoque", &TFormPrincipal::openProductsWindow},
            {"dxBarLargeButton15", "Movimenta Estoque", "estoque", &TFormPrincipal::openStockMovementWindow},
            {"dxBarLargeButton12", "Grupo Produtos", "estoque", &TFormPrincipal::openProductGroupsWindow}}},
          {"Relatórios do Estoque",
           {{"dxBarLargeButton23", "Relatório Estoque Atual", "relatorio",
             &TFormPrincipal::openStockBalanceWindow},
            {"dxBarLargeButton24", "Ficha do Produto", "relatorio", &TFormPrincipal::openStockCardWindow},
            {"dxBarLargeButton25", "Sair do Sistema", "sair", sair}}}}},
        {"Configuração",
         {{"Configuração",
           {{"dxBarLargeButton28", "Configuração de Tempo e Cobrança", "config",
             &TFormPrincipal::openBillingSettingsWindow},
            {"dxBarLargeButton26", "Configura Rede (IP Servidor)", "rede",
             &TFormPrincipal::openNetworkSetupWindow},
            {"dxBarLargeButton33", "Logs do Sistema", "relatorio", &TFormPrincipal::openLogWindow},
            {"dxBarLargeButton40", "Backup", "config", &TFormPrincipal::openBackupWindow},
            {"dxBarLargeButton41", "Restaurar", "config", &TFormPrincipal::openRestoreWindow},
            {"dxBarLargeButton17", "Sair do Sistema", "sair", sair}}}}},
    };

    for (const Tab &tab : tabs) {
        const int t = m_ribbon->addTab(QString::fromUtf8(tab.caption));
        for (const Group &group : tab.groups) {
            RibbonGroup *g = m_ribbon->addGroup(t, QString::fromUtf8(group.caption));
            for (const Cmd &cmd : group.commands) {
                const QString name = QString::fromLatin1(cmd.name);
                const QString caption = QString::fromUtf8(cmd.caption);
                QToolButton *b = g->addLargeButton(name, caption, ribbonIcon(QString::fromLatin1(cmd.icon)));
                const bool closes = caption == u"Sair do Sistema"_s;
                const bool available = closes || cmd.handler != nullptr;
                m_available.insert(name.toLower(), available);
                if (closes) {
                    connect(b, &QToolButton::clicked, this, &QWidget::close);
                } else if (cmd.handler) {
                    const Handler h = cmd.handler;
                    connect(b, &QToolButton::clicked, this, [this, h] {
                        const QPointer<TFormPrincipal> self(this);
                        (this->*h)();
                        // Once the command's window is gone the board takes the
                        // keyboard back, so a room code can be typed at once.
                        // Not when another window of the program is up.
                        const QWidget *active = QApplication::activeWindow();
                        if (self && m_board && m_board->isVisible()
                            && (!active || active == this || !active->isVisible()))
                            m_board->setFocus(Qt::OtherFocusReason);
                    });
                } else {
                    b->setEnabled(false);
                    b->setToolTip(caption + u" - "_s + soonText());
                }
            }
        }
    }

    // The commands no group shows: reachable in code only.
    const std::pair<const char *, const char *> hidden[] = {
        {"dxBarLargeButton29", "Mapa de Ocupação"},
    };
    for (const auto &[n, c] : hidden) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(n));
        b->setText(QString::fromUtf8(c));
        b->setToolTip(QString::fromUtf8(c));
        b->hide();
        m_hidden.insert(b->objectName().toLower(), b);
    }
    m_available.insert(u"dxbarlargebutton29"_s, true);
    connect(m_hidden.value(u"dxbarlargebutton29"_s), &QToolButton::clicked, this,
            &TFormPrincipal::rebuildRoomBoard);
}

QList<QToolButton *> TFormPrincipal::allCommands() const
{
    QList<QToolButton *> all = m_ribbon->items();
    for (QToolButton *b : m_hidden)
        all << b;
    return all;
}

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
    informar(u"%1: %2."_s.arg(caption, soonText()), this);
}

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
        TFormSetupRede rede(settingsFilePath(session().home), this);
        Prompts::execWindow(&rede);
        saved = rede.saved();
    }
    // A new server address takes effect at the next start.
    if (saved) {
        close();
        return;
    }
    catchUpWithRooms();
}

void TFormPrincipal::openBillingSettingsWindow()
{
    {
        BusyGuard busy(m_busy);
        openFormConfig(m_db, this);
    }
    catchUpWithRooms();
}

void TFormPrincipal::rebuildRoomBoard()
{
    MontaQuartos();
}

} // namespace vellamar::gui
