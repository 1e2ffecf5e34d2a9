// How a report shows a value: the display formats the templates use, all in
// the Brazilian regional format (decimal comma, dot thousands separator).
#pragma once

#include <QString>
#include <QVariant>

namespace vellamar::report {

// format:
//  - empty: dates dd/mm/yy, times hh:mm:ss, numbers in their shortest form;
//  - "%W.Pf" fixed decimals, "%W.Pn" with thousands separators, "%g"
//    shortest general form, "%d" integer (W pads on the left with spaces);
//  - a number pattern such as "0.00", "0.0" or "#,##0.00";
//  - for a date or time value, a date pattern such as "dd/mm/yyyy" or
//    "hh:nn".
// A null value shows as empty text. Text that is not a number is shown as
// it is whatever the format.
QString formatValue(const QVariant &value, const QString &format);

} // namespace vellamar::report
