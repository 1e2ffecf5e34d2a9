#include "gui/stays/roomwindows.h"

#include "gui/app/prompts.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formlimpeza.h"
#include "gui/stays/formsaida.h"

namespace vellamar::gui {

void openCheckIn(Database &db, const QString &code, const QString &nome, QWidget *parent)
{
    TFormCheckIn w(db, code, nome, parent);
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
