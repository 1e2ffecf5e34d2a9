// The report of stays under one agreement ("convênio", a TIPORESERVA row):
// for a period of entry dates and a state filter, one row per stay with its
// daily rates and fee, its consumption (services and products), its total
// and what was received for it, grouped by the state's label.
#pragma once

#include "core/app/clock.h"
#include "core/app/money.h"
#include "core/app/resultset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::agreements {

struct Agreement
{
    int id = 0;
    QString nome;
    Money taxa; // the fee a stay under it carries
};

// Every agreement, by number.
QList<Agreement> agreementList(Database &db);

// The state of a stay (RESERVA.CHECKIN) and the filter choices, in the
// order the filter shows them.
enum class Filter { Reservados = 0, Ocupados = 1, CheckOut = 2, Todos = 3 };

// "RESERVADO" (0, or no state), "OCUPADO" (1), "CHECK-OUT" (2); empty for
// any other value.
QString stateLabel(const QVariant &checkin);

// Whole days from entrada to saida; 0 when either is missing or saida
// comes first.
int stayDays(const QVariant &entrada, const QVariant &saida);

// "RELATÁRIO POR : " + the agreement's name, 40 characters in all.
QString reportTitle(const QString &nome);

// The default period: today to today + 30 days.
QPair<QDate, QDate> defaultPeriod(const QDate &today = clock::today());

struct StayRow
{
    int reserva = 0;
    QString apto;      // the room, as stored
    QString cliente;   // the guest's name, at most 30 characters
    QVariant checkin;  // ENTRADA (a date, or null)
    QVariant checkout; // SAIDA (a date, or null)
    int dias = 0;
    // The stay's charge plus the agreement's fee: for a closed stay the
    // charge its check-out computed (RESERVA.ESTADIA); for an open one the
    // charge so far, priced as a check-out now would; for a reservation,
    // and a stay closed before the charge was kept, the daily rate x days
    // (at least one day for a reservation) as an estimate.
    Money diarias;
    Money consumo;        // services + products, added as stored, then to cents
    Money total;          // diarias + consumo
    Money pago;           // payments received, added as stored, then to cents
    QString convenio;     // the state's label: the report's groups
};

struct AgreementReport
{
    QString title;
    QList<StayRow> rows; // by state, then by number
    Money total;
    Money pago;

    // The rows under the field names the template reads (data source
    // "Relatorio"), and the title row ("CheckIn").
    ResultSet rowsTable() const;
    ResultSet titleTable() const;
};

// Every stay under the agreement whose entry date falls within from..to
// (both included) and whose state the filter takes, read in one statement
// however many stays there are. Open stays are priced up to now (invalid:
// the clock's now). No agreement: no stays, the bare title. Throws DbError.
AgreementReport agreementReport(Database &db, const std::optional<Agreement> &agreement, const QDate &from,
                                const QDate &to, Filter filter, const QDateTime &now = QDateTime());

} // namespace vellamar::agreements
