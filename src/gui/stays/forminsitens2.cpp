/*
 * Charges one product to a stay. The operator types a product code or scans a barcode, or picks a
 * product in the TFormLcPro look-up with F2. Leaving the code field looks the product up, shows
 * its name and price, and keeps it in m_product. Confirm checks the quantity, parses the entry
 * from the fields and writes it with stays::addConsumption, but only while the code shown still
 * names m_product. A StayGone refusal sets stayGone() so the opener can show the room as it is.
 */
#include "gui/stays/forminsitens2.h"

#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/app/enterastab.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/staywidgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormInsItens2::TFormInsItens2(Database &db, const stays::StayKey &stay, QWidget *parent)
    : TitledWindow(u"Incluir Consumo"_s, parent), m_db(db), m_stay(stay)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 10, 14, 12);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Produto"_s, body()), 0, 0);
    m_code = new QLineEdit(body());
    m_code->setObjectName(Names::productCode);
    m_code->setToolTip(u"Codigo do Produto"_s);
    m_code->setMaximumWidth(120);
    upperCaseEntry(m_code);
    auto *f2 = button(Names::productLookUp, u"F2"_s, body(), false);
    f2->setShortcut(QKeySequence(Qt::Key_F2)); // the keys the captions promise
    f2->setMinimumSize(44, 28);
    m_nome = valueLabel(Names::productName, u"Nome do Produto"_s, body(), 14);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(f2);
    codeRow->addWidget(m_nome, 1);
    grid->addLayout(codeRow, 1, 0, 1, 2);

    grid->addWidget(caption(u"Quantidade"_s, body()), 2, 0);
    grid->addWidget(caption(u"Valor"_s, body()), 2, 1);
    // The quantity starts at 1, so Confirm right after a product is found charges one unit.
    m_quant = new QLineEdit(u"1"_s, body());
    m_quant->setObjectName(Names::quantity);
    m_quant->setToolTip(u"Informar a quantidade movimentada,  (separar somente a fração)"_s);
    m_quant->setMaximumWidth(120);
    quantityEntry(m_quant); // digits and one comma; letters are refused at the key
    tellMinusRefused(m_quant, u"Quantidade negativa não é aceita. Para tirar um item da conta, selecione a linha "
                              "no consumo do check-out e tecle Delete, ou clique no X da coluna \"Ação\"."_s);
    grid->addWidget(m_quant, 3, 0);
    m_valor = valueLabel(Names::price, u"0,00"_s, body(), 16);
    grid->addWidget(m_valor, 3, 1);
    v->addLayout(grid);
    v->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *confirmar = button(Names::confirm, u"Confirmar"_s, body(), true);
    auto *retornar = button(Names::close, u"F11-Retornar"_s, body(), true);
    retornar->setShortcut(QKeySequence(Qt::Key_F11));
    buttons->addWidget(confirmar);
    buttons->addStretch();
    buttons->addWidget(retornar);
    v->addLayout(buttons);
    setTabOrder(m_code, m_quant);
    setTabOrder(m_quant, confirmar);
    setTabOrder(confirmar, retornar);

    connect(f2, &QPushButton::clicked, this, &TFormInsItens2::openProductLookUp);
    connect(confirmar, &QPushButton::clicked, this, &TFormInsItens2::chargeProduct);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    // The filter on the code field runs the look-up whenever focus leaves it.
    m_code->installEventFilter(this);
    EnterAsTab::install(this);
    m_code->setFocus();
    resize(520, 240);
}

bool TFormInsItens2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code && event->type() == QEvent::FocusOut) {
        // Focus lost to a window that opens (a message, the look-up) is not
        // the operator leaving the field.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the F2 look-up or a message box takes focus with these reasons. Without this
        // check, a half-typed code would be looked up and, being unknown, cleared.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lookUpProductOnLeave();
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormInsItens2::showProduct(const stays::Product &p)
{
    m_product = p;
    m_nome->setText(p.nome);
    m_valor->setText(p.valor.text());
}

void TFormInsItens2::lookUpProductOnLeave()
{
    const QString code = trimCtl(m_code->text());
    if (code.isEmpty())
        return;
    // Skips the database when the code still names the product shown, for example after F2 set it,
    // so focus and the quantity selection are not reset.
    if (m_product && QString::number(m_product->codigo) == code)
        return; // already shown
    try {
        // The code typed, or a barcode the scanner typed: the field then
        // shows the product's own code.
        if (auto p = stays::findProduct(m_db, code)) {
            showProduct(*p);
            // After a barcode match the field is rewritten with codigo. The check above and
            // chargeProduct's comparison then see the product's own code.
            m_code->setText(QString::number(p->codigo));
            m_quant->setFocus();
            m_quant->selectAll();
            return;
        }
    } catch (const DbError &e) {
        // A read failure is told, then handled below as an unknown code.
        informarFalha({}, e, this);
    }
    // Unknown code: start again from an empty code.
    m_product.reset();
    // m_product is reset together with the code, so an old product is never charged under a new
    // code.
    m_code->clear();
    m_code->setFocus();
}

void TFormInsItens2::openProductLookUp()
{
    QString code;
    {
        // The look-up lives only in this block, so it is destroyed before its code is looked up
        // here.
        TFormLcPro lookup(m_db, this);
        Prompts::execWindow(&lookup);
        code = lookup.resultCode();
    }
    // Reset first, so a code the look-up returns but findProduct cannot find leaves no product, a
    // blank name and a price of 0,00.
    m_product.reset();
    m_code->setText(code);
    try {
        if (auto p = stays::findProduct(m_db, code)) {
            showProduct(*p);
        } else {
            m_nome->clear();
            m_valor->setText(money(0));
        }
    } catch (const DbError &e) {
        informarFalha({}, e, this);
    }
    // Back in the code field. Leaving it later finds m_product matching the code and skips a
    // second look-up.
    m_code->setFocus();
}

void TFormInsItens2::chargeProduct()
{
    // Resolves a code typed but not yet left, for example when Confirm is clicked with the mouse.
    // An unknown code is cleared here, so the product check below refuses it.
    lookUpProductOnLeave();
    // A quantity over the bound is told as such, and the operator corrects
    // it where it was typed.
    bool read = false;
    const double quant = parseDecimalComma(m_quant->text(), &read);
    // Only a readable quantity is bounded here. An unreadable one is left for
    // parseConsumptionEntry to refuse.
    if (read && quant > MaxQuantity) {
        informar(quantityProblem(quant, u"Quantidade"_s), this);
        m_quant->setFocus();
        m_quant->selectAll();
        return;
    }
    const QString code = trimCtl(m_code->text());
    // The price comes from the label text that showProduct set, not from m_product.
    const auto entry = stays::parseConsumptionEntry(code, m_quant->text(), m_valor->text());
    // Only a product found for the code shown may be charged.
    if (!entry || !m_product || m_product->codigo != entry->codigo) {
        // This covers an unparsable entry, no product found, and a code that no longer names the
        // product shown.
        informar(stays::consumptionEntryError(), this);
        return;
    }
    try {
        stays::addConsumption(m_db, m_stay, m_nome->text(), *entry);
        // Below zero is told, never blocked: the sale is already made.
        try {
            // lowStockNotice returns empty when there is nothing to tell. A failed check is only
            // logged, because the line is already written.
            if (const QString notice = stays::lowStockNotice(m_db, entry->codigo); !notice.isEmpty())
                informar(notice, this);
        } catch (const DbError &e) {
            logDbError(session().home, u"Conferência do estoque após a venda"_s, e);
        }
        accept();
    } catch (const stays::StayGone &r) {
        // Nothing can be charged to this stay here any more; the check-out
        // window then shows the room as it is.
        informar(r.message(), this);
        // The flag is set before reject, so the opener can read it as soon as exec returns.
        m_stayGone = true;
        reject();
    } catch (const Refusal &r) {
        informar(r.message(), this);
        // A Refusal keeps the window open, with focus on the quantity for correction.
        m_quant->setFocus();
    } catch (const DbError &e) {
        // A write failure leaves the window open so the charge can be tried again.
        informarFalha(u"O consumo não foi gravado."_s, e, this);
    }
}

} // namespace vellamar::gui
