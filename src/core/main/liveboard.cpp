#include "core/main/liveboard.h"

#include "core/app/database.h"
#include "core/app/firebird.h"

#include <QSqlDriver>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

const QString LiveBoard::RoomsEvent = u"VELLAMAR_QUARTOS"_s;
const QString LiveBoard::CashEvent = u"VELLAMAR_CAIXA"_s;
const QString LiveBoard::ReservationsEvent = u"VELLAMAR_RESERVAS"_s;

void ServerProbe::probe(const QString &location, int timeoutMs)
{
    const ProbeResult r = probeDatabase(location, timeoutMs);
    QString text = r.engineText;
    if (r.timedOut)
        text = u"O servidor não respondeu."_s;
    emit probed(r.ok, text);
}

LiveBoard::LiveBoard(Database &db, bool serverMode, QObject *parent)
    : QObject(parent), m_db(db), m_serverMode(serverMode)
{
    m_rooms.setSingleShot(true);
    m_cash.setSingleShot(true);
    setDebounceMs(150);
    m_heartbeat.setInterval(5000);
    connect(&m_rooms, &QTimer::timeout, this, &LiveBoard::roomsChanged);
    connect(&m_cash, &QTimer::timeout, this, &LiveBoard::cashChanged);
    connect(&m_heartbeat, &QTimer::timeout, this, &LiveBoard::heartbeat);
}

LiveBoard::~LiveBoard()
{
    stop();
}

void LiveBoard::setDebounceMs(int ms)
{
    m_rooms.setInterval(ms);
    m_cash.setInterval(ms);
}

void LiveBoard::setHeartbeatMs(int ms)
{
    m_heartbeat.setInterval(ms);
}

QString LiveBoard::lostMessage()
{
    return u"SEM CONEXÃO COM O BANCO DE DADOS - tentando reconectar..."_s;
}

bool LiveBoard::start()
{
    if (m_serverMode && !m_thread) {
        m_thread = new QThread(this);
        m_probe = new ServerProbe;
        m_probe->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_probe, &QObject::deleteLater);
        connect(this, &LiveBoard::probeRequested, m_probe, &ServerProbe::probe, Qt::QueuedConnection);
        connect(m_probe, &ServerProbe::probed, this, &LiveBoard::onProbed, Qt::QueuedConnection);
        m_thread->start();
    }
    const bool ok = subscribe();
    m_heartbeat.start();
    return ok;
}

void LiveBoard::stop()
{
    m_heartbeat.stop();
    m_rooms.stop();
    m_cash.stop();
    if (m_notify)
        disconnect(m_notify);
    // The subscriptions stay with the connection (closing it ends them);
    // dropping them one by one here costs the engine a round trip each.
    m_subscribed = false;
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_probe = nullptr;
    }
}

bool LiveBoard::subscribe()
{
    m_subscribed = false;
    if (!m_db.isOpen())
        return false;
    QSqlDriver *driver = m_db.handle().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications))
        return false;
    if (m_notify)
        disconnect(m_notify);
    m_notify = connect(driver, &QSqlDriver::notification, this,
                       [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &) {
                           onNotification(name);
                       });
    // After a lost attachment the driver may still list the old, dead
    // subscriptions: drop them and subscribe afresh.
    const QStringList already = driver->subscribedToNotifications();
    bool ok = true;
    for (const QString &event : {RoomsEvent, CashEvent, ReservationsEvent}) {
        if (already.contains(event))
            driver->unsubscribeFromNotification(event);
        ok = driver->subscribeToNotification(event) && ok;
    }
    m_subscribed = ok;
    m_subscribedOpen = m_db.openCount();
    return ok;
}

void LiveBoard::onNotification(const QString &name)
{
    // A reservation made or cancelled elsewhere may put or take the
    // "RESERVADO" mark of a tile: the board reads its rooms again.
    if (name.compare(RoomsEvent, Qt::CaseInsensitive) == 0
        || name.compare(ReservationsEvent, Qt::CaseInsensitive) == 0)
        m_rooms.start();
    else if (name.compare(CashEvent, Qt::CaseInsensitive) == 0)
        m_cash.start();
}

void LiveBoard::heartbeat()
{
    if (m_serverMode && m_probe) {
        if (m_probing)
            return;
        m_probing = true;
        emit probeRequested(m_db.location(), m_probeTimeoutMs);
        return;
    }
    checkConnection();
}

void LiveBoard::onProbed(bool ok, const QString &)
{
    m_probing = false;
    if (!ok) {
        markLost();
        return;
    }
    checkConnection();
}

void LiveBoard::checkConnection()
{
    if (m_lost) {
        reconnect();
        return;
    }
    if (m_db.isOpen() && m_db.openCount() != m_subscribedOpen) {
        // A window reopened the connection after losing it: the events
        // were on the old attachment. Subscribe on the new one and reload.
        subscribe();
        emit roomsChanged();
        emit cashChanged();
        return;
    }
    try {
        m_db.scalar(u"select 1 from RDB$DATABASE"_s);
    } catch (const DbError &) {
        // The connection is gone (server restarted, attachment killed):
        // events on it will never come again.
        reconnect();
    }
}

void LiveBoard::reconnect()
{
    try {
        const QString location = m_db.location();
        if (m_notify)
            disconnect(m_notify);
        m_subscribed = false;
        m_db.open(location);
        subscribe();
        const bool wasLost = m_lost;
        m_lost = false;
        if (wasLost)
            emit connectionRestored();
        // Whatever happened meanwhile was missed: refresh everything.
        emit roomsChanged();
        emit cashChanged();
    } catch (const DbError &) {
        markLost();
    }
}

void LiveBoard::markLost()
{
    if (m_lost)
        return;
    m_lost = true;
    emit connectionLost(lostMessage());
}

} // namespace vellamar
