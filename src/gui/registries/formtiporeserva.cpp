#include "gui/registries/formtiporeserva.h"

#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/resultset.h"
#include "core/app/text.h"
#include "core/registries/agreementtypes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormTipoReserva::TFormTipoReserva(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::agreementTypesTable(), u"Cadastro Tipos de Convenios"_s, parent)
{
    setObjectName(Names::window);

    // The fee takes only digits, one comma and at most two decimals (a
    // point or a letter is not taken); shown with two decimals.
    m_taxa = new QLineEdit(body());
    m_taxa->setObjectName(Names::fee);
    m_taxa->setToolTip(u"Taxa"_s);
    m_taxa->setAlignment(Qt::AlignRight);
    m_taxa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}(,\\d{0,2})?"_s), m_taxa));
    auto *label = new QLabel(u"Taxa"_s, body());
    label->setObjectName(Names::feeCaption);
    label->setBuddy(m_taxa);
    const int row = formLayout()->rowCount();
    formLayout()->addWidget(label, row, 0);
    formLayout()->addWidget(m_taxa, row, 1);
    // Tab and Enter reach it after the notes, before "Confirmar e Salvar".
    if (QWidget *obs = editor(u"OBS"_s))
        setTabOrder(obs, m_taxa);
    if (auto *salvar = findChild<QPushButton *>(Names::save))
        setTabOrder(m_taxa, salvar);
    bindEditor(
        u"TAXA"_s, m_taxa,
        [this]() -> QVariant {
            const QString text = trimCtl(m_taxa->text());
            if (text.isEmpty())
                return {};
            bool ok = false;
            const double x = parseDecimalComma(text, &ok);
            if (ok)
                checkAmount(x, u"Taxa"_s); // told here, where the focus stays
            // What can't be read goes to the store as typed, which refuses it.
            return ok ? QVariant(roundCents(x)) : QVariant(text);
        },
        [this](const QVariant &v) {
            m_taxa->setText(v.isNull() || !v.isValid() ? QString() : money(variantDouble(v)));
            m_taxa->setCursorPosition(0);
        });

    enableSearch(u"Pesq. Nome"_s, 78);
    resize(620, 600);
    load();
}

} // namespace vellamar::gui
