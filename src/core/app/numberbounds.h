// The bounds of the numbers an operator types: a quantity (of a product
// charged to a room, moved in or out of stock, counted) and an amount of
// money (an opening or counted cash amount, a price, a cost, a rate, a
// fee). The routines that write them refuse anything outside, and the
// windows tell the operator before that, keeping the focus in the field.
#pragma once

#include <QString>

namespace vellamar {

// The largest quantity: 9.999.
inline constexpr double MaxQuantity = 9999.0;
// The largest amount: 9.999.999,99.
inline constexpr double MaxAmount = 9999999.99;

// The bounds as the messages show them: "9.999", "9.999.999,99".
QString maxQuantityText();
QString maxAmountText();

// Whether zero is a quantity the field takes (a stock count may be 0; a
// quantity charged or moved may not).
enum class ZeroQuantity { Refused, Allowed };

// Why x cannot be the quantity of the field captioned `caption`, as the
// operator is told; empty when it can. A quantity is a finite number above
// zero (or zero, when allowed) and at most MaxQuantity.
QString quantityProblem(double x, const QString &caption, ZeroQuantity zero = ZeroQuantity::Refused);
// Why x cannot be the amount of the field captioned `caption`; empty when
// it can. An amount is a finite number from 0 to MaxAmount.
QString amountProblem(double x, const QString &caption);

// The same checks as refusals (vellamar::Refusal with that message).
void checkQuantity(double x, const QString &caption, ZeroQuantity zero = ZeroQuantity::Refused);
void checkAmount(double x, const QString &caption);

} // namespace vellamar
