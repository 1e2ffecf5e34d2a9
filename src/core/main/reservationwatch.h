// Tells the reservation map when another workstation reserved or cancelled:
// a trigger on RESERVATION posts the Firebird event VELLAMAR_RESERVAS; this
// object subscribes to it on the program's connection for as long as it
// lives and signals changed() after a short pause that merges bursts.
#pragma once

#include <QObject>
#include <QTimer>

namespace vellamar {

class Database;

class ReservationWatch : public QObject
{
    Q_OBJECT
public:
    static const QString Event; // "VELLAMAR_RESERVAS"

    explicit ReservationWatch(Database &db, QObject *parent = nullptr);
    ~ReservationWatch() override;

    // False when the driver offers no events.
    bool isSubscribed() const { return m_subscribed; }
    void setDebounceMs(int ms) { m_timer.setInterval(ms); }

signals:
    void changed();

private:
    Database &m_db;
    bool m_subscribed = false;
    bool m_wasSubscribed = false; // someone else had subscribed already
    QTimer m_timer;
    QMetaObject::Connection m_notify;
};

} // namespace vellamar
