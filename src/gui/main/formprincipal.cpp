/*
 * The program's main window: the constructor assembles the ribbon, the black status band, the
 * glance strip and the room board, and startUp runs the schema upgrade, the first-run window and
 * the login before the window is shown. On the first show, FormShow writes the cash line, arms a
 * short single-shot timer that builds the board, starts the live board and schedules the automatic
 * backup. Live-board signals refresh the rooms, the cash line and the connection label. Room
 * changes are held back while a click's window is open or a build is pending. Tile clicks arrive
 * queued in QuartoClick, which re-reads the cash, decides the action, opens its window and
 * refreshes the tile states.
 */
#include "gui/main/formprincipal.h"

#include "core/app/companyrow.h"
#include "core/access/login.h"
#include "core/app/database.h"
#include "core/app/schema.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/main/liveboard.h"
#include "core/stock/stockreports.h"
#include "gui/access/formprimeirouso.h"
#include "gui/access/formprotecao.h"
#include "gui/app/prompts.h"
#include "gui/main/artwork.h"
#include "gui/main/glancestrip.h"
#include "gui/main/ribbon.h"
#include "gui/main/roomboard.h"
#include "gui/main/statusband.h"
#include "gui/stays/roomwindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

// Returns a reference so tests can assign it. startLiveBoard reads it only once, so a change made
// after the live board has started has no effect on it.
int &TFormPrincipal::liveHeartbeatMs()
{
    static int ms = 0; // 0: the default of the mode (3 s server, 5 s local)
    return ms;
}

TFormPrincipal::TFormPrincipal(Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setObjectName(Names::window);
    setWindowTitle(u"Vellamar"_s);

    auto *central = new QWidget(this);
    central->setObjectName(Names::central);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_ribbon = new Ribbon(central);
    v->addWidget(m_ribbon);
    buildStatusBand();
    v->addWidget(m_status);
    m_glance = new GlanceStrip(central);
    v->addWidget(m_glance);
    m_board = new RoomBoard(central);
    v->addWidget(m_board, 1);
    // The strip follows every new reading of the board and its minute.
    connect(m_board, &RoomBoard::glanceChanged, this, [this] {
        m_glance->setGlance(m_board->glance());
        // Called on every new reading, but refreshStockWarning(false) reads stock at most once per
        // 30 s.
        refreshStockWarning(false);
    });
    setCentralWidget(central);

    // The label is a child of the central widget but is in no layout. placeAguarde centres it by
    // hand, and MontaQuartos shows it over the hidden board.
    m_aguarde = new QLabel(u"AGUARDE...  Processando Arquivo!"_s, central);
    m_aguarde->setObjectName(Names::wait);
    QFont af = m_aguarde->font();
    af.setBold(true);
    af.setPixelSize(27);
    m_aguarde->setFont(af);
    m_aguarde->adjustSize();
    m_aguarde->hide();

    buildRibbon();
    buildStatusBar();
    // Tab from the board goes to the ribbon's tab row (Left and Right
    // choose the tab), then through that tab's buttons and back to the
    // board: the buttons are made after the board, so the order is set.
    QList<QWidget *> order{m_ribbon->tabBar()};
    // Chained pairwise below: tab bar to the first button, each button to the next, and the last
    // button to the board.
    for (QToolButton *b : m_ribbon->items())
        order << b;
    order << m_board;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // While this timer is pending, onRoomsChangedElsewhere only sets m_pendingRooms, because the
    // build is about to read every room anyway.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(Names::boardTimer);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(10);
    connect(m_timer1, &QTimer::timeout, this, [this] {
        m_timer1->stop();
        MontaQuartos();
    });
    // Queued: the click's window may rebuild the board, never under the
    // tile that was clicked.
    connect(m_board, &RoomBoard::tileClicked, this, &TFormPrincipal::QuartoClick, Qt::QueuedConnection);
    // A wider or narrower board: the same tiles, placed again.
    connect(m_board, &RoomBoard::widthChanged, this, [this] {
        // Uses the rooms kept from the last build, so a resize never reads the database.
        m_board->relayout(m_board->layoutFor(m_built));
    });
    // Application-wide, so the Insert toggle sees key presses in any widget. The destructor
    // removes it before the window goes away.
    qApp->installEventFilter(this);
}

TFormPrincipal::~TFormPrincipal()
{
    qApp->removeEventFilter(this);
    // The live board is created without a parent, so the window deletes it itself.
    delete m_live;
    m_live = nullptr;
}

void TFormPrincipal::buildStatusBand()
{
    auto *band = new StatusBand(this);
    m_status = band;
    m_status->setObjectName(Names::statusBand);
    // A 64-pixel logo plus 4-pixel top and bottom margins is 72, which fits within 83.
    m_status->setFixedHeight(83);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setAutoFillBackground(true);
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    m_status->setPalette(pal);
    QFont f = m_status->font();
    f.setBold(true);
    f.setPixelSize(15);
    m_status->setFont(f);
    auto *h = new QHBoxLayout(m_status);
    h->setContentsMargins(10, 4, 10, 4);
    m_logo = new QLabel(m_status);
    m_logo->setObjectName(Names::logo);
    m_logo->setPixmap(logoPixmap(64));
    h->addWidget(m_logo);
    // A workstation of the network working on its own file says so for as
    // long as it does: what is typed here is not the house's.
    m_localNote = new QLabel(u"BANCO LOCAL — não é o servidor"_s, m_status);
    m_localNote->setObjectName(Names::localDatabase);
    m_localNote->setStyleSheet(u"QLabel { background: rgb(255, 214, 0); color: black; padding: 6px; }"_s);
    m_localNote->setVisible(session().localFallback);
    h->addWidget(m_localNote);
    h->addStretch(1);
    m_bell = new QLabel(m_status);
    m_bell->setObjectName(Names::exitBell);
    m_bell->setPixmap(bellPixmap(64));
    m_bell->setCursor(Qt::PointingHandCursor);
    m_bell->setToolTip(u"Sair do Sistema"_s);
    m_bell->installEventFilter(this);
    h->addWidget(m_bell);
    // The left end is the local-database note when working on a local fallback, otherwise the
    // logo; the bell is always the right end.
    band->setEnds(session().localFallback ? m_localNote : m_logo, m_bell);
}

void TFormPrincipal::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(Names::statusBar);
    bar->setSizeGripEnabled(false);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    bar->setStyleSheet(u"QStatusBar { background: black; } QStatusBar::item { border: none; } "
                       "QLabel { color: white; padding: 0 6px; }"_s);
    m_keyboard = new QLabel(bar);
    m_keyboard->setObjectName(Names::keyboardState);
    m_keyboard->setMinimumWidth(124);
    m_operator = new QLabel(u"Usuário:"_s, bar);
    m_operator->setObjectName(Names::operatorName);
    m_operator->setMinimumWidth(250);
    m_connection = new QLabel(bar);
    m_connection->setObjectName(Names::connection);
    m_connection->setStyleSheet(u"color: #ff6b6b; font-weight: bold;"_s);
    bar->addWidget(m_keyboard);
    bar->addWidget(m_operator);
    // A stretch factor of 1 makes the connection label take the rest of the bar's width.
    bar->addWidget(m_connection, 1);
    // m_insert starts true, so the panel first reads INS.
    updateKeyboardPanel();
}

void TFormPrincipal::updateKeyboardPanel()
{
    // CAPS, NUM and SCRL are fixed text; only the INS/OVR word follows the Insert key.
    m_keyboard->setText(u"CAPS  NUM  SCRL  "_s + (m_insert ? u"INS"_s : u"OVR"_s));
}

bool TFormPrincipal::startUp()
{
    // 1. First tab active.
    if (m_ribbon->tabCount() > 0 && m_ribbon->isTabVisible(0))
        m_ribbon->setCurrentTab(0);
    // 2. Schema upgrade.
    try {
        // Exit codes: 3 when the upgrade throws, 2 when checking for users fails, 1 when the login
        // is exhausted, 0 when the first run or the login is abandoned.
        const UpgradeReport upgrade = runUpgrade(m_db);
        // The program runs without what it could not add; whoever looks
        // after the database reads why on the status bar.
        if (const QString missing = upgrade.incomplete(); !missing.isEmpty())
            m_connection->setText(u"Atualização do banco de dados incompleta: "_s + missing);
    } catch (const UpgradeError &e) {
        informar(e.message(), this);
        m_exitCode = 3;
        return false;
    }
    // 3. Caption (dates are shown dd/mm/yy through the pt_BR helpers).
    setWindowTitle(u"Vellamar"_s);

    // A database without users cannot be entered: the first run comes
    // before the login.
    try {
        // On a first run left unwritten, the program ends with code 0 and no login is shown.
        if (!hasUsers(m_db)) {
            TFormPrimeiroUso first(m_db, this);
            Prompts::execWindow(&first);
            if (!first.written()) {
                m_exitCode = 0;
                return false;
            }
        }
    } catch (const DbError &e) {
        informarFalha({}, e, this);
        m_exitCode = 2;
        return false;
    }

    // 4. Login.
    TFormProtecao login(m_db, this);
    Prompts::execWindow(&login);
    // 5. Nobody logged in: the program ends.
    if (!login.succeeded()) {
        // exhausted() separates running out of login attempts (1) from simply not logging in (0).
        m_exitCode = login.exhausted() ? 1 : 0;
        return false;
    }
    return true;
}

void TFormPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent fires again after a hide or a restore, so m_shown keeps FormShow to a single run.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormPrincipal::FormShow()
{
    const Session &s = session();
    if (s.operatorLevel == 1)
        HabilitaItens(allCommands(), Names::exitCommand, Names::cashCommand);
    m_operator->setText(u"| "_s + u"  Operador: "_s + s.operatorName + u"  "_s + u" | "_s);
    MostraCaixa();
    // Starting the timer instead of building at once lets the window paint first. The pending
    // timer also defers live room changes until the build.
    m_timer1->start();
    startLiveBoard();
    QTimer::singleShot(1500, this, &TFormPrincipal::startAutomaticBackup);
}

void TFormPrincipal::startLiveBoard()
{
    // A second call keeps the running live board instead of making another.
    if (m_live)
        return;
    const bool serverMode = !trimCtl(session().serverAddress).isEmpty();
    m_live = new LiveBoard(m_db, serverMode);
    // For example, with liveHeartbeatMs() at 0 a server address gives 3000 ms and a local database
    // 5000 ms; a value of 200 gives 200 ms in either mode.
    const int hb = liveHeartbeatMs() > 0 ? liveHeartbeatMs() : (serverMode ? 3000 : 5000);
    m_live->setHeartbeatMs(hb);
    connect(m_live, &LiveBoard::roomsChanged, this, &TFormPrincipal::onRoomsChangedElsewhere);
    // MostraCaixa tells a database failure on the status bar itself.
    connect(m_live, &LiveBoard::cashChanged, this, &TFormPrincipal::MostraCaixa);
    connect(m_live, &LiveBoard::connectionLost, this, [this](const QString &message) {
        m_connection->setText(message);
        m_connection->setToolTip(message);
    });
    connect(m_live, &LiveBoard::connectionRestored, this, [this] {
        m_connection->clear();
        m_connection->setToolTip(QString());
    });
    m_live->start();
}

void TFormPrincipal::onRoomsChangedElsewhere()
{
    // Deferred changes are not lost: m_pendingRooms records them for catchUpWithRooms after a
    // click's window, and a pending build reads every room anyway.
    if (m_busy > 0 || m_timer1->isActive()) {
        m_pendingRooms = true;
        return;
    }
    m_pendingRooms = false;
    try {
        stays::BillingRules billing;
        const QVector<BoardRoom> rooms = readBoardRooms(m_db, &billing);
        // Tiles are compared in order by code and trimmed category. Same count and codes with a
        // changed category still rebuilds; changes of state alone are pushed onto the existing
        // tiles.
        bool sameTiles = rooms.size() == m_built.size();
        for (int i = 0; sameTiles && i < rooms.size(); ++i)
            sameTiles = rooms[i].codigo == m_built[i].codigo
                && trimCtl(rooms[i].categoria) == trimCtl(m_built[i].categoria);
        if (!sameTiles) {
            // A room was added, removed or moved elsewhere: build again.
            MontaQuartos();
            return;
        }
        m_board->setRooms(rooms, billing);
    } catch (const DbError &e) {
        // This runs unprompted, so a failure goes to the connection label rather than a dialog.
        m_connection->setText(e.userMessage());
    }
}

void TFormPrincipal::placeAguarde()
{
    if (!m_aguarde)
        return;
    QWidget *c = centralWidget();
    // For example, a central widget 1000 wide and a label 400 wide give x = 300.
    m_aguarde->move((c->width() - m_aguarde->width()) / 2, (c->height() - m_aguarde->height()) / 2);
}

void TFormPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeAguarde();
}

void TFormPrincipal::LimpaQuartos()
{
    m_board->clear();
    m_built.clear();
}

void TFormPrincipal::refreshStockWarning(bool force)
{
    // For example, an unforced call 10 s after the last reading returns at once. The clock
    // restarts before the read, so a failed read also waits 30 s.
    if (!force && m_stockReadAt.isValid() && m_stockReadAt.elapsed() < 30000)
        return;
    m_stockReadAt.start();
    try {
        m_glance->setBelowMinimum(stock::productsBelowMinimum(m_db));
    } catch (const DbError &) {
        // The strip only informs: unread, it says nothing until the next
        // reading (the board tells the connection's trouble).
        m_glance->setBelowMinimum(-1);
    }
}

void TFormPrincipal::MontaQuartos()
{
    placeAguarde();
    m_board->hide();
    m_aguarde->show();
    m_aguarde->raise();
    // repaint paints at once, because the database read below blocks the event loop and a queued
    // update would not show until after it.
    m_aguarde->repaint();
    // The board is emptied before the read, so after a failure it stays empty and m_built is empty
    // as well.
    LimpaQuartos();
    try {
        stays::BillingRules billing;
        const QVector<BoardRoom> rooms = readBoardRooms(m_db, &billing);
        m_board->show();
        m_aguarde->hide();
        m_board->build(m_board->layoutFor(rooms));
        m_board->setRooms(rooms, billing);
        // m_built feeds the width relayout and the tile comparison for live changes. The focus
        // below is taken only when this window is active or no window is, so a build never pulls
        // focus from another window in front.
        m_built = rooms;
        // The board takes the keyboard: a room code and Enter, or arrows.
        if (isActiveWindow() || !QApplication::activeWindow())
            m_board->setFocus();
    } catch (const DbError &e) {
        m_board->show();
        m_aguarde->hide();
        informarFalha({}, e, this);
    }
}

void TFormPrincipal::AtualizaQuartos()
{
    try {
        stays::BillingRules billing;
        // Unlike MontaQuartos, the tiles and m_built stay as built; only new states are pushed
        // onto them.
        const QVector<BoardRoom> rooms = readRoomStates(m_db, &billing);
        m_board->setRooms(rooms, billing);
    } catch (const DbError &e) {
        informarFalha({}, e, this);
    }
}

QString TFormPrincipal::statusLine() const
{
    // abrirQuarto parses this text through cashLineSaysClosed, so what MostraCaixa writes decides
    // whether clicks are refused.
    return m_status->text();
}

void TFormPrincipal::MostraCaixa()
{
    int caixa = 0;
    try {
        // On failure the previous line and colour stay as they were, and the connection label
        // shows the error.
        caixa = openCashNumber(m_db);
    } catch (const DbError &e) {
        m_connection->setText(e.userMessage());
        return;
    }
    const QString line = cashStatusLine(caixa, session().operatorName);
    QPalette pal = m_status->palette();
    // A cash number of 0 turns the line red, white otherwise.
    pal.setColor(QPalette::WindowText, caixa != 0 ? QColor(Qt::white) : QColor(Qt::red));
    m_status->setPalette(pal);
    m_status->setText(line);
}

void TFormPrincipal::QuartoClick(int tag, const QString &storedCode)
{
    {
        // The inner scope ends the busy count before catchUpWithRooms runs, so the deferred
        // changes are applied with the board no longer busy.
        BusyGuard busy(m_busy);
        abrirQuarto(tag, storedCode);
    }
    catchUpWithRooms();
}

void TFormPrincipal::abrirQuarto(int tag, const QString &storedCode)
{
    try {
        const ClickedRoom room = readClickedRoom(m_db, tag, storedCode);
        // The line may be behind another workstation: read the cash again
        // before deciding.
        MostraCaixa();
        // If MostraCaixa failed, this decision uses the cash line it left unchanged.
        const TileAction action = decideTileClick(cashLineSaysClosed(statusLine()), room.bloqueado);
        switch (action) {
        case TileAction::RefuseCashClosed:
            informar(cashClosedMessage(), this);
            break;
        case TileAction::RefuseMaintenance:
            informar(maintenanceMessage(), this);
            break;
        case TileAction::CheckOut:
        case TileAction::Cleaning:
        case TileAction::CheckIn: {
            // The session's current room is set before any window opens. The two refusals set
            // nothing and refresh nothing.
            session().currentRoom = room.code4;
            // When a test has set an opener, it replaces all three room windows.
            if (m_opener)
                m_opener(action, room.code4, room.nome);
            else if (action == TileAction::CheckOut)
                openCheckOut(m_db, room.code4, room.nome, this);
            else if (action == TileAction::Cleaning)
                openCleaning(m_db, room.code4, room.nome, this);
            else
                openCheckIn(m_db, room.code4, room.nome, this);
            // Refreshes the tile states after the chosen window returns.
            AtualizaQuartos();
            break;
        }
        }
    } catch (const DbError &e) {
        informarFalha({}, e, this);
    }
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    // Closing through the bell comes here too, so the live board stops whichever way the window
    // closes.
    if (m_live)
        m_live->stop();
    QMainWindow::closeEvent(event);
}

bool TFormPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bell && event->type() == QEvent::MouseButtonRelease) {
        close();
        // Returning true consumes the release so nothing else acts on it.
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        // The same key reaches this filter once per widget it travels
        // through: count it where it was first delivered.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = this;
        // For example, Insert typed in a line edit reaches this filter once for each widget it
        // travels through, but toggles only where the watched widget is the focus widget. Held
        // auto-repeat counts once, and the event still goes on to the widgets.
        if (ke->key() == Qt::Key_Insert && !ke->isAutoRepeat() && watched == target) {
            m_insert = !m_insert;
            updateKeyboardPanel();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vellamar::gui
