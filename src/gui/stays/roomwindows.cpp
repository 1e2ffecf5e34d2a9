#include "gui/stays/roomwindows.h"

#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/main/reservations.h"
#include "core/stays/roomstate.h"
#include "gui/app/prompts.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formlimpeza.h"
#include "gui/stays/formsaida.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

void openCheckIn(Database &db, const QString &code, const QString &nome, QWidget *parent)
{
    std::optional<ResSpan> awaited;
    try {
        // A room without a category has no price: told before anything is
        // typed (the check-in itself refuses it too).
        if (stays::roomWithoutCategory(db, code)) {
            informar(stays::noCategoryText(code), parent);
            return;
        }
        awaited = reservations::awaitedOn(db, code, clock::now().date());
    } catch (const DbError &e) {
        informarFalha(u"O apartamento %1 não pôde ser lido; o check-in não foi aberto."_s.arg(code), e, parent);
        return;
    }
    TFormCheckIn w(db, code, nome, parent);
    // A room reserved for today: the operator says whether this is the
    // reservation's guest; "Não" opens a plain check-in and keeps it.
    if (awaited && perguntar(reservations::checkInQuestion(code, *awaited), parent))
        w.useReservation(*awaited);
    Prompts::execWindow(&w);
}

void openCheckOut(Database &db, const QString &code, const QString &nome, QWidget *parent)
{
    TFormSaida w(db, code, nome, parent);
    if (!w.load())
        return;
    Prompts::execWindow(&w);
}

void openCleaning(Database &db, const QString &code, const QString &nome, QWidget *parent)
{
    TFormLimpeza w(db, code, nome, parent);
    Prompts::execWindow(&w);
}

} // namespace vellamar::gui
