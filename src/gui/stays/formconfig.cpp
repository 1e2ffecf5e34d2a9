#include "gui/stays/formconfig.h"

#include "gui/app/prompts.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

void openFormConfig(TLogon &, QWidget *parent)
{
    Mensagem(u"ATENÇÃO"_s, u"A configuração ainda não está disponível nesta versão."_s, u"1"_s, parent);
}

} // namespace vellamar::gui
