/*
 * The constructor subscribes only when the connection is open and its driver offers events, and it
 * notes whether the event was already subscribed. Each matching notification restarts a
 * single-shot timer, so a burst ends in a single changed().
 */
#include "core/main/reservationwatch.h"

#include "core/app/database.h"

#include <QSqlDriver>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

const QString ReservationWatch::Event = u"VELLAMAR_RESERVAS"_s;

ReservationWatch::ReservationWatch(Database &db, QObject *parent) : QObject(parent), m_db(db)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &ReservationWatch::changed);
    if (!m_db.isOpen())
        return;
    QSqlDriver *driver = m_db.handle().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications))
        return;
    m_wasSubscribed = driver->subscribedToNotifications().contains(Event);
    m_subscribed = m_wasSubscribed || driver->subscribeToNotification(Event);
    if (m_subscribed) {
        m_notify = connect(driver, &QSqlDriver::notification, this,
                           [this](const QString &name, QSqlDriver::NotificationSource, const QVariant &) {
                               // An exact, case-sensitive match on the event name; other events on
                               // the connection are ignored.
                               if (name == Event)
                                   m_timer.start();
                           });
    }
}

ReservationWatch::~ReservationWatch()
{
    disconnect(m_notify);
    // Unsubscribes only what this object added, so a subscription that another owner made on the
    // same connection survives.
    if (m_subscribed && !m_wasSubscribed && m_db.isOpen()) {
        if (QSqlDriver *driver = m_db.handle().driver())
            driver->unsubscribeFromNotification(Event);
    }
}

} // namespace vellamar
