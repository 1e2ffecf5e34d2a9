// Stays under an agreement: the guests to choose from at check-in, and the
// RESERVA row that follows such a stay from check-in to closing.
//
// The stay's RESERVA row is keyed by the stay's note number: the note is
// drawn from the generator RESERVA, it is kept on the room while the stay
// is open, and the stock-card lines and the payment of the stay carry it.
// So the closing finds the row by the room's note, and the agreement
// report finds the stay's products on the stock card by the row's ID. No
// column is added for the link.
#pragma once

#include "core/app/money.h"
#include "core/app/resultset.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vellamar {
class Database;
}

namespace vellamar::agreements {

// The agreement and guest a check-in may take.
struct AgreementStay
{
    int convenio = 0; // TIPORESERVA.ID
    int cliente = 0;  // CLIENTES.ID
};

// Guests for the typed text: those whose CPF is the typed one (also as
// stored without its leading zeros), then those whose name holds the text,
// by name; at most limit rows with ID, NOME and CNPJ. Throws DbError.
ResultSet guestsMatching(Database &db, const QString &typed, int limit);

// Inside the check-in's transaction, once the room is taken and the note
// drawn: writes the stay's RESERVA row (state 1, entry date, room, the
// category's daily price, the agreement's fee, the guest) with the note as
// its number. Throws Refusal when the agreement or the guest is no longer
// registered (the caller's transaction then writes nothing), DbError on a
// database failure.
void openAgreementStay(Database &db, int nota, const QString &code, const QDate &entrada,
                       const AgreementStay &stay);

// The fee of the open agreement stay of that note in that room (RESERVA's
// TAXAS): a line of its own on the check-out and the coupon, paid with the
// stay. Zero for a stay without an agreement. Throws DbError.
Money agreementFee(Database &db, int nota, const QString &code);

// Inside the closing's transaction, after its payment record was written:
// when the stay of that note and room is an open agreement stay, sets it to
// state 2 with the exit date and the stay charge the check-out computed
// (ESTADIA; null when not known), and records the payment against it
// (FINANCEIRO.RESERVA and CREDITO, the amount paid). Does nothing for a
// stay without an agreement. True when an agreement stay was closed.
bool closeAgreementStay(Database &db, int nota, const QString &code, const QDate &saida, const QString &historico,
                        const std::optional<Money> &estadia = std::nullopt);

// Inside a transfer's transaction: when the stay of that note is an open
// agreement stay in room from, its row names room to from now on, with the
// daily price of room to's category (the stay is charged at that room's
// rates from its entry). Does nothing for a stay without an agreement.
// True when an agreement stay moved.
bool moveAgreementStay(Database &db, int nota, const QString &from, const QString &to);

} // namespace vellamar::agreements
