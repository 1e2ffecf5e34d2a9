// The house at a glance: how many rooms are free, occupied, waiting for
// cleaning or in maintenance, how many have a reservation for today, the
// occupancy and what the occupied rooms' stays come to so far. Worked out
// from the rows the board read and the texts computed for its tiles: no
// statement of its own, and the same charge as the tiles.
#pragma once

#include "core/main/board.h"
#include "core/main/tilestatus.h"

#include <QString>

namespace vellamar {

struct HouseGlance
{
    int rooms = 0;
    int free = 0;
    int occupied = 0;
    int cleaning = 0;
    int maintenance = 0;
    int reservedToday = 0;     // rooms with an active reservation covering today
    int occupancyPercent = 0;  // occupied over the rooms that can be let (not in maintenance), rounded
    Money balance;             // "saldo na casa": what the occupied rooms owe now (stays so far, consumption, agreement fees)

    // Counts one room whose tile texts were computed for the moment shown.
    void add(const BoardRoom &room, const TileTexts &texts);
    // Works out the occupancy once every room was counted.
    void finish();
};

// The glance of a whole board at the moment now, each room's charge by
// tileTexts (what the tiles show).
HouseGlance houseGlance(const QVector<BoardRoom> &rooms, const stays::BillingRules &billing, const QDateTime &now);

// "29%"
QString occupancyText(int percent);

// The strip's line, for a screen reader or a log:
// "Livres 12, ocupados 5, limpeza 2, manutenção 1, reservas hoje 3, ocupação 29%, saldo na casa R$ 1234,50".
QString glanceSummary(const HouseGlance &glance);

} // namespace vellamar
