#include "gui/stays/roomwindows.h"

#include "gui/app/prompts.h"
#include "gui/stays/formcheckin.h"
#include "gui/stays/formlimpeza.h"
#include "gui/stays/formsaida.h"

namespace vellamar::gui {

void openCheckIn(TLogon &logon, const QString &code, const QString &nome, QWidget *parent)
{
    TFormCheckIn w(logon, code, nome, parent);
    Prompts::execWindow(&w);
}

void openCheckOut(TLogon &logon, const QString &code, const QString &nome, QWidget *parent)
{
    TFormSaida w(logon, code, nome, parent);
    if (!w.load())
        return;
    Prompts::execWindow(&w);
}

void openCleaning(TLogon &logon, const QString &code, const QString &nome, QWidget *parent)
{
    TFormLimpeza w(logon, code, nome, parent);
    Prompts::execWindow(&w);
}

} // namespace vellamar::gui
