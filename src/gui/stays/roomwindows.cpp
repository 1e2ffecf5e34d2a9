#include "gui/stays/roomwindows.h"

#include "gui/app/prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
void notYet(const QString &what, QWidget *parent)
{
    Mensagem(u"ATENÇÃO"_s, u"A janela de %1 ainda não está disponível nesta versão."_s.arg(what), u"1"_s, parent);
}
} // namespace

void openCheckIn(TLogon &, const QString &, const QString &, QWidget *parent)
{
    notYet(u"check-in"_s, parent);
}

void openCheckOut(TLogon &, const QString &, const QString &, QWidget *parent)
{
    notYet(u"check-out"_s, parent);
}

void openCleaning(TLogon &, const QString &, const QString &, QWidget *parent)
{
    notYet(u"limpeza"_s, parent);
}

} // namespace vellamar::gui
