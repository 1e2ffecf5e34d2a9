#include "gui/main/formprincipal.h"

#include "core/app/logon.h"
#include "core/app/schema.h"
#include "gui/app/prompts.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormPrincipal::TFormPrincipal(TLogon &logon, QWidget *parent) : QMainWindow(parent), m_logon(logon)
{
    setObjectName(u"TFormPrincipal"_s);
    setWindowTitle(u"Vellamar"_s);
    auto *placeholder = new QLabel(u"Vellamar"_s, this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

bool TFormPrincipal::startUp()
{
    try {
        runUpgrade(m_logon.db());
    } catch (const UpgradeError &e) {
        Mensagem(u"ATENÇÃO"_s, e.message(), u"1"_s, this);
        m_exitCode = 3;
        return false;
    }
    setWindowTitle(u"Vellamar"_s);
    return true;
}

} // namespace vellamar::gui
