#include "gui/registries/formformapaga.h"

#include "core/app/database.h"
#include "core/registries/paymentforms.h"

#include <QCheckBox>
#include <QGridLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormFormaPaga::TFormFormaPaga(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::paymentFormsTable(), u"Cadastro Tipos de Pagamento"_s, parent)
{
    setObjectName(Names::window);
    resize(560, 460);
    // Marked: the form's receipts are in the drawer, counted at the closing
    // of the cash.
    auto *dinheiro = new QCheckBox(u"Recebimento em dinheiro (conta na gaveta ao fechar o caixa)"_s, body());
    dinheiro->setObjectName(Names::cashDrawer);
    formLayout()->addWidget(dinheiro, formLayout()->rowCount(), 1);
    bindEditor(
        u"DINHEIRO"_s, dinheiro, [dinheiro] { return QVariant(dinheiro->isChecked() ? 1 : 0); },
        [dinheiro](const QVariant &v) { dinheiro->setChecked(v.toInt() == 1); });
    // Enter (as Tab) goes from the description to the tick box under it,
    // then to "Confirmar e Salvar".
    if (QWidget *nome = editor(u"NOME"_s)) {
        QWidget *after = nome->nextInFocusChain();
        setTabOrder(nome, dinheiro);
        if (after && after != dinheiro)
            setTabOrder(dinheiro, after);
    }
    load();
}

} // namespace vellamar::gui
