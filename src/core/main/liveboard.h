// Keeps a workstation's board in step with the others. Triggers post the
// Firebird events VELLAMAR_QUARTOS (a room's state, code or category
// changed; a room added or removed) and VELLAMAR_CAIXA (the cash opened or
// closed); this object subscribes to them on the program's connection and
// tells the window, after a short pause that merges bursts.
//
// An event says nothing when the server goes away: the subscription just
// dies. So a heartbeat checks the server (off this thread, with a time
// limit) and the connection; when the connection is lost it says so, and
// when the server answers again it reopens the connection, subscribes
// again and asks for a full refresh.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QThread;

namespace vellamar {

class Database;

class ServerProbe : public QObject
{
    Q_OBJECT
public slots:
    void probe(const QString &location, int timeoutMs);
signals:
    void probed(bool ok, const QString &engineText);
};

class LiveBoard : public QObject
{
    Q_OBJECT
public:
    static const QString RoomsEvent; // "VELLAMAR_QUARTOS"
    static const QString CashEvent;  // "VELLAMAR_CAIXA"
    static const QString ReservationsEvent; // "VELLAMAR_RESERVAS"

    // serverMode: the connection goes through a server (the heartbeat then
    // probes the server before touching the connection).
    LiveBoard(Database &db, bool serverMode, QObject *parent = nullptr);
    ~LiveBoard() override;

    // Subscribes and starts the heartbeat. False when the driver offers no
    // events (the board then refreshes only on its own windows).
    bool start();
    void stop();

    void setDebounceMs(int ms);
    void setHeartbeatMs(int ms);
    void setProbeTimeoutMs(int ms) { m_probeTimeoutMs = ms; }

    bool isSubscribed() const { return m_subscribed; }
    bool isConnectionLost() const { return m_lost; }

    // One heartbeat now (the timer does the same).
    void heartbeat();

    // The message shown while the connection is lost.
    static QString lostMessage();

signals:
    void roomsChanged();
    void cashChanged();
    void connectionLost(const QString &message);
    void connectionRestored();

    void probeRequested(const QString &location, int timeoutMs);

private:
    bool subscribe();
    void onNotification(const QString &name);
    void onProbed(bool ok, const QString &engineText);
    void checkConnection();
    void reconnect();
    void markLost();

    Database &m_db;
    bool m_serverMode;
    bool m_subscribed = false;
    bool m_lost = false;
    bool m_probing = false;
    int m_probeTimeoutMs = 3000;
    int m_subscribedOpen = 0; // the connection's openCount() when subscribed
    QTimer m_rooms;
    QTimer m_cash;
    QTimer m_heartbeat;
    QThread *m_thread = nullptr;
    ServerProbe *m_probe = nullptr;
    QMetaObject::Connection m_notify;
};

} // namespace vellamar
