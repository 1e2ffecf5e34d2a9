#include "gui/registries/formforne.h"

#include "core/app/database.h"
#include "core/registries/suppliers.h"
#include "gui/app/prompts.h"
#include "gui/registries/formbuscafor.h"

#include <QBoxLayout>
#include <QTableView>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormForne::TFormForne(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::suppliersTable(), u"Cadastro de Fornecedor"_s, parent),
      m_db(db)
{
    setObjectName(Names::window);
    registries::keepSupplierCode(store());
    setDeleteQuestion(u"Deseja Excluir Esse Registro ?"_s);

    // "Pesquisa" stands between "Novo " and "Exluir".
    QToolButton *pesquisa = addToolButton(Names::supplierSearch, u"Pesquisa"_s);
    if (auto *bar = qobject_cast<QBoxLayout *>(pesquisa->parentWidget()->layout()->itemAt(0)->layout())) {
        bar->removeWidget(pesquisa);
        bar->insertWidget(1, pesquisa);
    }
    connect(pesquisa, &QToolButton::clicked, this, &TFormForne::openSupplierLookUp);

    // The suppliers are listed as in every registry, beside the navigator
    // and the look-up.
    resize(640, 620);
    load();
}

void TFormForne::openSupplierLookUp()
{
    QString codigo;
    {
        TFormBuscaFor busca(m_db, this);
        Prompts::execWindow(&busca);
        codigo = busca.codigo();
    }
    if (codigo.isEmpty())
        return;
    QVariant key;
    try {
        key = store().keyWhere(u"CODIGO"_s, codigo.toInt());
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível localizar o fornecedor."_s, e, this);
        return;
    }
    // A code no longer in the table leaves the window where it was.
    if (key.isValid())
        goToKey(key);
}

} // namespace vellamar::gui
