/*
 * Room category registry on the RegistryWindow base. Each time the window is shown, FormShow reads
 * the billing mode from the database and relabels the two rate entries and their tooltips.
 */
#include "gui/registries/formcategoria.h"

#include "core/app/database.h"
#include "core/registries/categories.h"
#include "gui/app/prompts.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormCategoria::TFormCategoria(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::categoriesTable(), u"Cadastro Categorias de Hospedagem"_s, parent),
      m_db(db)
{
    setObjectName(Names::window);
    setDeleteQuestion(u"Deseja Excluir Esse Registro  ?"_s);
    resize(600, 500);
    // The window is fully set up before the first record is loaded.
    load();
}

void TFormCategoria::FormShow()
{
    registries::PriceCaptions captions;
    try {
        captions = registries::priceCaptions(m_db);
    } catch (const DbError &e) {
        // On a read failure, the captions for mode 0 are used and the operator is told the values
        // are shown per hour.
        captions = registries::priceCaptions(0);
        informarFalha(u"Não foi possível ler a forma de cobrança; os valores são mostrados por hora."_s, e,
                      this);
    }
    caption(u"VALOR"_s)->setText(captions.base);
    caption(u"ADCIONAL"_s)->setText(captions.extra);
    editor(u"VALOR"_s)->setToolTip(captions.base);
    editor(u"ADCIONAL"_s)->setToolTip(captions.extra);
}

void TFormCategoria::showEvent(QShowEvent *event)
{
    // The captions are set before the base handles the show.
    FormShow();
    RegistryWindow::showEvent(event);
}

} // namespace vellamar::gui
