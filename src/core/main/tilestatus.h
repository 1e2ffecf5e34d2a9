// What a room tile says beyond its picture: the time since entry of an
// occupied room (with the amount due so far and the note number on its
// tooltip) and how long a room has been waiting for cleaning. A pure
// computation from the rows the board read and the moment "now": the
// board reads once, and its minute timer only calls this again.
#pragma once

#include "core/main/board.h"
#include "core/stays/staycharge.h"

#include <QDateTime>
#include <QString>

namespace vellamar {

// The house's billing settings as the charge needs them.
struct TileTexts
{
    QString time;                  // "02:15"; "--:--" occupied without an entry moment; empty when nothing to tell
    QString toolTip;               // several lines; empty when nothing to tell
    QString accessibleName;        // "Quarto 0005 OCUPADO"
    QString accessibleDescription; // the tooltip's facts in one line
    bool charged = false;          // amountDue holds the charge so far
    Money amountDue;
};

// Whole minutes as hours and minutes: 135 -> "02:15", 7540 -> "125:40";
// negative counts read as 0.
QString elapsedText(qint64 minutes);

// Whole minutes from one wall-clock moment to another (0 when "to" is
// earlier).
qint64 wallMinutes(const QDateTime &from, const QDateTime &to);

// The texts of one tile at the moment now. The amount due is the stay
// charge of the check-out (computeStayCharge) with now as the exit.
TileTexts tileTexts(const BoardRoom &room, const stays::BillingRules &billing, const QDateTime &now);

} // namespace vellamar
