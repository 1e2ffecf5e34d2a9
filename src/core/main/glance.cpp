#include "core/main/glance.h"

#include "core/app/text.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

void HouseGlance::add(const BoardRoom &room, const TileTexts &texts)
{
    ++rooms;
    switch (statePicture(room.bloqueado)) {
    case PicOcupado:
        ++occupied;
        // What the stay owes so far, what it consumed and its agreement's
        // fee: what its check-out would charge now.
        if (texts.charged)
            balance += texts.amountDue;
        balance += room.consumed + room.agreementFee;
        break;
    case PicLimpeza: ++cleaning; break;
    case PicManutencao: ++maintenance; break;
    default: ++free; break;
    }
    if (room.reservedToday)
        ++reservedToday;
}

void HouseGlance::finish()
{
    // A room in maintenance cannot be let: it counts neither way.
    const int lettable = rooms - maintenance;
    occupancyPercent = lettable > 0 ? int(std::lround(100.0 * occupied / lettable)) : 0;
}

HouseGlance houseGlance(const QVector<BoardRoom> &rooms, const stays::BillingRules &billing, const QDateTime &now)
{
    HouseGlance g;
    for (const BoardRoom &room : rooms)
        g.add(room, tileTexts(room, billing, now));
    g.finish();
    return g;
}

QString occupancyText(int percent)
{
    return QString::number(percent) + u'%';
}

QString glanceSummary(const HouseGlance &g)
{
    return u"Livres %1, ocupados %2, limpeza %3, manutenção %4, reservas hoje %5, ocupação %6, saldo na casa R$ %7"_s
        .arg(g.free)
        .arg(g.occupied)
        .arg(g.cleaning)
        .arg(g.maintenance)
        .arg(g.reservedToday)
        .arg(occupancyText(g.occupancyPercent), g.balance.text());
}

} // namespace vellamar
