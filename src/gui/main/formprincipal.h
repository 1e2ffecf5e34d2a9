// TFormPrincipal: the program's one long-lived window. The ribbon on top,
// the black status band with the cash status line, the room board, and
// the status bar.
#pragma once

#include "core/main/board.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLatin1StringView>
#include <QMainWindow>
#include <QVector>

#include <functional>

class QLabel;
class QTimer;
class QToolButton;

namespace vellamar {
class Database;
class LiveBoard;
} // namespace vellamar

namespace vellamar::gui {

class AutoBackup;
class Ribbon;
class RoomBoard;
class GlanceStrip;

class TFormPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormPrincipal"};
        static constexpr QLatin1StringView central{"Principal"};
        static constexpr QLatin1StringView wait{"Aguarde"};
        static constexpr QLatin1StringView boardTimer{"Timer1"};
        static constexpr QLatin1StringView statusBand{"Status"};
        static constexpr QLatin1StringView logo{"Image1"};
        static constexpr QLatin1StringView exitBell{"Image3"};
        static constexpr QLatin1StringView localDatabase{"BancoLocal"};
        static constexpr QLatin1StringView statusBar{"dxStatusBar1"};
        static constexpr QLatin1StringView keyboardState{"Teclado"};
        static constexpr QLatin1StringView operatorName{"Operador"};
        static constexpr QLatin1StringView connection{"Conexao"};
        static constexpr QLatin1StringView backupNote{"BackupAutomatico"};
        // The ribbon's commands (see command()).
        static constexpr QLatin1StringView cashReportCommand{"dxBarLargeButton4"};
        static constexpr QLatin1StringView cashCommand{"dxBarLargeButton1"};
        static constexpr QLatin1StringView financialMovementCommand{"dxBarLargeButton30"};
        static constexpr QLatin1StringView agreementReportCommand{"dxBarLargeButton31"};
        static constexpr QLatin1StringView reservationMapCommand{"dxBarLargeButton36"};
        static constexpr QLatin1StringView exitCommand{"dxBarLargeButton2"};
        static constexpr QLatin1StringView roomsCommand{"dxBarLargeButton6"};
        static constexpr QLatin1StringView roomCategoriesCommand{"dxBarLargeButton7"};
        static constexpr QLatin1StringView guestsCommand{"dxBarLargeButton16"};
        static constexpr QLatin1StringView suppliersCommand{"dxBarLargeButton10"};
        static constexpr QLatin1StringView usersCommand{"dxBarLargeButton20"};
        static constexpr QLatin1StringView companyCommand{"dxBarLargeButton9"};
        static constexpr QLatin1StringView paymentFormsCommand{"dxBarLargeButton14"};
        static constexpr QLatin1StringView agreementTypesCommand{"dxBarLargeButton8"};
        static constexpr QLatin1StringView registriesExitCommand{"dxBarLargeButton13"};
        static constexpr QLatin1StringView productsCommand{"dxBarLargeButton11"};
        static constexpr QLatin1StringView stockMovementCommand{"dxBarLargeButton15"};
        static constexpr QLatin1StringView productGroupsCommand{"dxBarLargeButton12"};
        static constexpr QLatin1StringView stockBalanceCommand{"dxBarLargeButton23"};
        static constexpr QLatin1StringView stockCardCommand{"dxBarLargeButton24"};
        static constexpr QLatin1StringView stockExitCommand{"dxBarLargeButton25"};
        static constexpr QLatin1StringView billingSettingsCommand{"dxBarLargeButton28"};
        static constexpr QLatin1StringView networkSetupCommand{"dxBarLargeButton26"};
        static constexpr QLatin1StringView logCommand{"dxBarLargeButton33"};
        static constexpr QLatin1StringView backupCommand{"dxBarLargeButton40"};
        static constexpr QLatin1StringView restoreCommand{"dxBarLargeButton41"};
        static constexpr QLatin1StringView backupFolderCommand{"BtnPastaBackup"};
        static constexpr QLatin1StringView protectServerCommand{"BtnProtegerServidor"};
        static constexpr QLatin1StringView closeDefaultPasswordCommand{"BtnEncerrarSenhaPadrao"};
        static constexpr QLatin1StringView settingsExitCommand{"dxBarLargeButton17"};
        static constexpr QLatin1StringView occupancyMapCommand{"dxBarLargeButton29"}; // in no group
    };

    explicit TFormPrincipal(Database &db, QWidget *parent = nullptr);
    ~TFormPrincipal() override;

    // Before the window is shown: schema upgrade, caption, first run when
    // nobody can log in yet, then the login. False when the program must
    // end (exitCode() tells with what).
    bool startUp();
    int exitCode() const { return m_exitCode; }

    Database &db() { return m_db; }

    // The board.
    void MontaQuartos();
    void AtualizaQuartos();
    void LimpaQuartos();
    void QuartoClick(int tag, const QString &storedCode);
    void MostraCaixa();

    QString statusLine() const;
    Ribbon *ribbon() const { return m_ribbon; }
    RoomBoard *board() const { return m_board; }
    GlanceStrip *glanceStrip() const { return m_glance; }
    // Counts the products below their minimum for the strip: at once when
    // forced (a command's window closed), otherwise at most twice a minute
    // as the board is read again.
    void refreshStockWarning(bool force);
    LiveBoard *liveBoard() const { return m_live; }
    // A ribbon command (shown or not) by its name (Names::cashCommand, ...),
    // whatever its letter case.
    QToolButton *command(const QString &name) const;
    // Every command, shown in a group or not (the item collection).
    QList<QToolButton *> allCommands() const;
    // Whether the command's window exists in this version.
    bool commandAvailable(const QString &name) const { return m_available.value(name.toLower(), false); }
    // The three commands no group shows.
    void openAgreementTypesWindow();  // "Tipo Convenios "
    void openAgreementReportWindow(); // "Reserva por convênio"
    void rebuildRoomBoard();          // "Mapa de Ocupação"
    void openReservationMapWindow();  // "Mapa de Reserva"

    // Opens the window a tile click calls for (check-in, check-out or
    // cleaning). Tests replace it to see which one a click chose.
    using RoomWindowOpener = std::function<void(TileAction, const QString &code, const QString &nome)>;
    void setRoomWindowOpener(RoomWindowOpener opener) { m_opener = std::move(opener); }

    // Heartbeat and debounce of the live board (tests shorten them).
    static int &liveHeartbeatMs();

    // The day's first login makes one backup by itself, on a worker thread
    // (FormShow starts it; tests turn it off or call it).
    static bool &automaticBackupEnabled();
    void startAutomaticBackup();
    AutoBackup *automaticBackup() const { return m_autoBackup; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRibbon();
    void buildStatusBand();
    void buildStatusBar();
    void FormShow();
    void startLiveBoard();
    void onRoomsChangedElsewhere();
    // After a modal window: the room changes that arrived while it was open.
    void catchUpWithRooms();
    // The tile click's work, done while the board counts itself busy.
    void abrirQuarto(int tag, const QString &storedCode);
    void placeAguarde();
    void updateKeyboardPanel();
    void notAvailable(const QString &caption);

    void openCashWindow();              // "Abrir Fechar Caixa"
    void openCashReportWindow();        // "Imprimir Caixa"
    void openNetworkSetupWindow();      // "Configura Rede (IP Servidor)"
    void openBillingSettingsWindow();   // "Configuração de Tempo e Cobrança"
    void openPaymentFormsWindow();      // "Tipos de Pagamentos"
    void openFinancialMovementWindow(); // "Movimento Financeiro"
    void openProductGroupsWindow();     // "Grupo Produtos"
    void openSuppliersWindow();         // "Cadastro Fornecedor"
    void openCompanyWindow();           // "Cadastro Empresa"
    void openRoomsWindow();             // "Cadastro Quarto"
    void openRoomCategoriesWindow();    // "Tipos de Quartos"
    void openGuestsWindow();            // "Cadastro Clientes"
    void openUsersWindow();             // "Cadastro Usúario"
    void openStockBalanceWindow();      // "Relatório Estoque Atual"
    void openStockCardWindow();         // "Ficha do Produto"
    void openProductsWindow();          // "Cadastro Produto"
    void openStockMovementWindow();     // "Movimenta Estoque"
    void openLogWindow();               // "Logs do Sistema"
    void openBackupWindow();            // "Backup"
    void openRestoreWindow();           // "Restaurar"
    void chooseBackupFolder();          // "Pasta do Backup"
    void openProtectServerWindow();     // "Proteger servidor"
    void openCloseDefaultPasswordWindow(); // "Encerrar senha padrão"
    // Tells the operator and gives true when the user logged in has the
    // cash functions only (what: "fazer backup", ...).
    bool refusedWithoutFullAccess(const QString &what);

    Database &m_db;
    int m_exitCode = 0;
    bool m_shown = false;
    int m_busy = 0;              // a modal window of ours is open
    bool m_pendingRooms = false; // a change arrived meanwhile
    QElapsedTimer m_stockReadAt;  // when the products short of stock were last counted
    bool m_insert = true;

    Ribbon *m_ribbon = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_bell = nullptr;
    QLabel *m_localNote = nullptr; // "BANCO LOCAL — não é o servidor", shown while working apart
    RoomBoard *m_board = nullptr;
    GlanceStrip *m_glance = nullptr;
    QLabel *m_aguarde = nullptr;
    QLabel *m_keyboard = nullptr;
    QLabel *m_operator = nullptr;
    QLabel *m_connection = nullptr;
    QTimer *m_timer1 = nullptr;
    LiveBoard *m_live = nullptr;
    QHash<QString, bool> m_available;   // lower-cased name -> window exists
    QHash<QString, QToolButton *> m_hidden; // commands no group shows
    QVector<BoardRoom> m_built;          // the rooms the board was built from
    RoomWindowOpener m_opener;
    AutoBackup *m_autoBackup = nullptr;
    QLabel *m_backupNote = nullptr;
};

} // namespace vellamar::gui
