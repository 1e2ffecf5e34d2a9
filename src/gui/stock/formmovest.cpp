/*
 * Builds the stock-movement window, which posts one entry or exit of a product at a time. Leaving
 * the code field resets the form and loads the product's figures into m_product and into the cost,
 * price and stock shown. The kind field (0 for exit, 1 for entry) shows or hides cost and price.
 * "Confirme" checks that m_product still matches the code, fills in defaults, checks number
 * bounds, parses the posting and writes it. It then empties the fields and keeps a line telling
 * what was posted.
 */
#include "gui/stock/formmovest.h"

#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stock/productsearch.h"
#include "gui/app/enterastab.h"
#include "gui/app/entrykeys.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/staywidgets.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

const QString NotFound = u"        Produto Nao Localizado          "_s;
const QString KindPrompt = u"(0) Saida / (1) Entrada"_s;

// Every text field of the form is created here, with its object name, its hint and a maximum width
// in pixels.
QLineEdit *entry(const QString &objectName, const QString &hint, QWidget *parent, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setToolTip(hint);
    e->setMaximumWidth(width);
    return e;
}

} // namespace

TFormMovEst::TFormMovEst(Database &db, QWidget *parent)
    : TitledWindow(u"Movimenta Estoque"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    if (auto *close = findChild<QToolButton *>(TitledWindow::Names::close))
        close->setObjectName(Names::titleClose);

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 10, 14, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);

    grid->addWidget(caption(u"Produto"_s, body()), 0, 0);
    m_code = entry(Names::productCode, u"Codigo do Produto"_s, body(), 170);
    upperCaseEntry(m_code);
    auto *lookup = new QToolButton(body());
    lookup->setObjectName(Names::productLookUp);
    lookup->setIcon(magnifierIcon());
    lookup->setToolTip(u"Pesquisa Produtos"_s);
    lookup->setFocusPolicy(Qt::NoFocus); // the code keeps the focus
    lookup->setMinimumSize(30, 28);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(lookup);
    grid->addLayout(codeRow, 1, 0);
    grid->addWidget(caption(u"Nome do Produto"_s, body()), 0, 1, 1, 3);
    m_nome = valueLabel(Names::productName, QString(), body(), 14);
    m_nome->setMinimumWidth(300);
    grid->addWidget(m_nome, 1, 1, 1, 3);

    grid->addWidget(caption(u"Data"_s, body()), 2, 0);
    m_date = entry(Names::date, u"Data da movimentação"_s, body(), 110);
    // Two-digit day, month and year: the same dd/MM/yy format that applyFallbacks writes when the
    // date is invalid.
    m_date->setInputMask(u"99/99/99;_"_s);
    grid->addWidget(m_date, 3, 0);
    grid->addWidget(caption(u"Historico"_s, body()), 2, 1, 1, 3);
    // 16777215 is Qt's largest widget size, so the history field can grow with its row.
    m_history = entry(Names::history, u"Historico da movimentação"_s, body(), 16777215);
    m_history->setMaxLength(stock::MaxHistory);
    upperCaseEntry(m_history);
    grid->addWidget(m_history, 3, 1, 1, 3);

    grid->addWidget(caption(u"Cod Movimento"_s, body()), 4, 0);
    m_kind = entry(Names::kind, u"informe 0 para saida e 1 para entrada "_s, body(), 50);
    // One digit only; showKind and checkKindOnLeave accept just 0 and 1.
    m_kind->setInputMask(u"9;_"_s);
    auto *kindRow = new QHBoxLayout;
    kindRow->setSpacing(10);
    kindRow->addWidget(m_kind);
    m_kindLabel = valueLabel(Names::kindPrompt, KindPrompt, body(), 13);
    kindRow->addWidget(m_kindLabel, 1);
    grid->addLayout(kindRow, 5, 0, 1, 2);

    grid->addWidget(caption(u"Quantidade"_s, body()), 6, 0);
    m_quantity = entry(Names::quantity, u"Informar a quantidade movimentada,  (separar somente a fração)"_s,
                       body(), 130);
    quantityEntry(m_quantity); // digits and one comma; letters are refused at the key
    grid->addWidget(m_quantity, 7, 0);
    m_costCaption = caption(u"Custo"_s, body());
    grid->addWidget(m_costCaption, 6, 1);
    m_cost =
        entry(Names::cost, u"Custo do produto, \"só usar a virgula para separar centavos\""_s, body(), 130);
    amountEntry(m_cost);
    grid->addWidget(m_cost, 7, 1);
    m_priceCaption = caption(u"Venda"_s, body());
    grid->addWidget(m_priceCaption, 6, 2);
    m_price = entry(Names::price, u"Valor de venda do produto, \"só usar a virgula para separar centavos\""_s,
                    body(), 130);
    amountEntry(m_price);
    grid->addWidget(m_price, 7, 2);

    auto *stockFrame = new QFrame(body());
    stockFrame->setObjectName(Names::stockPanel);
    stockFrame->setFrameShape(QFrame::StyledPanel);
    stockFrame->setToolTip(u"Informa o Estoque atual do produto"_s);
    auto *sf = new QVBoxLayout(stockFrame);
    sf->setContentsMargins(8, 4, 8, 4);
    sf->addWidget(caption(u"Estoque Atual"_s, stockFrame));
    m_stock = valueLabel(Names::stock, QString(), stockFrame, 18);
    m_stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stock->setMinimumWidth(130);
    sf->addWidget(m_stock);
    // The stock panel spans rows 4 to 7 of the last column, beside the kind, quantity, cost and
    // price rows.
    grid->addWidget(stockFrame, 4, 3, 4, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);

    // Holds the sentence about the last posting. resetForm clears it, so the sentence stays until
    // the code is left again.
    m_done = valueLabel(Names::lastPosting, QString(), body(), 13);
    m_done->setWordWrap(true);
    m_done->setStyleSheet(u"color: #1b5e20;"_s);
    v->addWidget(m_done);
    v->addStretch();

    auto *buttons = new QHBoxLayout;
    m_confirm = button(Names::confirm, u"&Confirme"_s, body(), true);
    m_confirm->setToolTip(u"Confirmar a movimentação"_s);
    m_return = button(Names::close, u"&Retornar"_s, body(), true);
    m_return->setToolTip(u"Retornar ao menu principal"_s);
    buttons->addWidget(m_confirm);
    buttons->addStretch();
    buttons->addWidget(m_return);
    v->addLayout(buttons);

    // Enter and Tab follow this order; hidden fields (cost and price of an
    // exit) are passed over.
    QWidget *order[] = {m_code, m_date, m_history, m_kind, m_quantity, m_cost, m_price, m_confirm, m_return};
    // Each pair links one field to the next, so the chain runs from the code to "Retornar".
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(lookup, &QToolButton::clicked, this, &TFormMovEst::openProductLookUp);
    connect(m_confirm, &QPushButton::clicked, this, &TFormMovEst::postMovement);
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    m_code->installEventFilter(this);
    m_kind->installEventFilter(this);
    EnterAsTab::install(this);

    // resetForm also runs showKind, which hides cost and price while the kind is empty.
    resetForm();
    m_code->clear();
    m_code->setFocus();
    resize(640, 330);
}

bool TFormMovEst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_code)
        prepareFieldsOnFocus();
    if (event->type() == QEvent::FocusOut && (watched == m_code || watched == m_kind)) {
        // Focus lost to a window that opens (a message, the look-up) is not
        // the operator leaving the field.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_code) {
                lookUpProductOnLeave();
            } else if (reason == Qt::TabFocusReason) {
                // Moving on (Tab or Enter) asks for a kind; going back or
                // clicking elsewhere does not.
                checkKindOnLeave();
            } else {
                // Going back or clicking elsewhere still refreshes the kind's caption and the
                // visibility of cost and price.
                showKind();
            }
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormMovEst::prepareFieldsOnFocus()
{
    // Runs on each focus-in of the code, before any look-up; the stock shows "0,0" until a product
    // is loaded.
    if (m_stock->text().isEmpty())
        m_stock->setText(u"0,0"_s);
    m_kind->setEnabled(true);
    m_cost->setEnabled(true);
    m_price->setEnabled(true);
}

void TFormMovEst::resetForm()
{
    // Clears the loaded product and every field except the code, which the callers handle
    // themselves.
    m_product.reset();
    m_kindLabel->setText(KindPrompt);
    m_nome->clear();
    m_history->clear();
    m_quantity->clear();
    m_cost->clear();
    m_price->clear();
    m_date->clear();
    m_kind->clear();
    m_stock->clear();
    m_done->clear();
    showKind();
}

void TFormMovEst::lookUpProductOnLeave()
{
    // Leaving the code always starts the posting again, so a posting
    // never mixes two products.
    resetForm();
    const QString typed = trimCtl(m_code->text());
    m_code->setText(typed);
    // An empty code sends the focus to "Retornar", the way out.
    if (typed.isEmpty()) {
        m_return->setFocus();
        return;
    }
    // A failed load keeps the focus on the code, with its text selected for retyping.
    if (!loadProduct()) {
        m_code->setFocus();
        m_code->selectAll();
    }
}

bool TFormMovEst::loadProduct()
{
    m_product.reset();
    // The text as typed is resolved (a scanned barcode keeps its leading
    // zeros); the field then shows the product's code.
    const QString typed = trimCtl(m_code->text());
    try {
        // An unknown text gives no code; m_product then stays empty and the not-found branch below
        // runs.
        const auto code = stock::resolveProductCode(m_db, typed);
        if (code)
            m_product = stock::loadPostingFigures(m_db, *code);
    } catch (const DbError &e) {
        informarFalha(u"O produto não pôde ser lido."_s, e, this);
        return false;
    }
    if (!m_product) {
        // An unknown code typed with leading zeros shows without them.
        bool isInteger = false;
        // Example: typed "007" parses as 7 and shows as "7", while a text with letters shows as
        // typed. The shown text is remembered in m_notFound, so a later Confirme can recognise the
        // same unknown code.
        const qlonglong n = typed.toLongLong(&isInteger);
        m_code->setText(isInteger ? QString::number(n) : typed);
        m_notFound = m_code->text();
        informar(NotFound, this);
        return false;
    }
    m_notFound.clear();
    m_code->setText(QString::number(m_product->codigo)); // a barcode shows as its product's code
    m_nome->setText(m_product->nome);
    // Cost and price are filled from the product, so an entry starts from the current values and
    // an exit passes them on while they are hidden.
    m_cost->setText(money(m_product->custo));
    m_price->setText(money(m_product->valor));
    m_stock->setText(stock::stockText(m_product->estgeral));
    return true;
}

void TFormMovEst::openProductLookUp()
{
    QString code;
    {
        TFormLcPro lookup(m_db, this);
        Prompts::execWindow(&lookup);
        code = lookup.resultCode();
    }
    // The form is reset even when nothing was chosen; an empty code then loads nothing and leaves
    // the fields empty.
    resetForm();
    m_code->setText(code);
    if (!trimCtl(code).isEmpty())
        loadProduct();
    m_code->setFocus();
}

void TFormMovEst::showKind()
{
    const QString kind = trimCtl(m_kind->text());
    // Example: "1" shows "Entrada" along with cost and price. "0" shows "Saida" and hides them,
    // and any other text hides them too and brings back the prompt.
    const bool entrada = kind == u"1"_s;
    if (kind == u"1"_s)
        m_kindLabel->setText(u"Entrada"_s);
    else if (kind == u"0"_s)
        m_kindLabel->setText(u"Saida"_s);
    else
        m_kindLabel->setText(KindPrompt);
    // Cost and price belong to entries; an exit's keep the product's values.
    for (QWidget *w : {static_cast<QWidget *>(m_costCaption), static_cast<QWidget *>(m_cost),
                       static_cast<QWidget *>(m_priceCaption), static_cast<QWidget *>(m_price)})
        w->setVisible(entrada);
}

void TFormMovEst::checkKindOnLeave()
{
    showKind();
    const QString kind = trimCtl(m_kind->text());
    // Only 0 and 1 pass; anything else keeps the operator in the kind field.
    if (kind != u"0"_s && kind != u"1"_s)
        m_kind->setFocus();
}

void TFormMovEst::applyFallbacks()
{
    bool ok = false;
    // A cost or price that does not parse becomes "0"; the hidden fields of an exit follow the
    // same rule.
    for (QLineEdit *e : {m_cost, m_price}) {
        parseDecimalComma(trimCtl(e->text()), &ok);
        if (!ok)
            e->setText(u"0"_s);
    }
    // An invalid date becomes today's date in dd/MM/yy, and an empty history becomes "->".
    if (!parseShortDate(m_date->text()).isValid())
        m_date->setText(clock::today().toString(u"dd/MM/yy"_s));
    if (trimCtl(m_history->text()).isEmpty())
        m_history->setText(u"->"_s);
}

bool TFormMovEst::numbersInBounds()
{
    // A number out of bounds is told, and corrected where it was typed.
    auto refuse = [this](QLineEdit *edit, const QString &problem) {
        if (problem.isEmpty())
            return false;
        informar(problem, this);
        edit->setFocus();
        edit->selectAll();
        return true;
    };
    bool ok = false;
    const double q = parseDecimalComma(trimCtl(m_quantity->text()), &ok);
    // Only a parsed quantity above zero is checked here; a zero, negative or unreadable quantity
    // is not refused at this step.
    if (ok && q > 0.0 && refuse(m_quantity, quantityProblem(q, stock::quantityCaption())))
        return false;
    // Any kind other than "1" returns here, so cost and price are checked only for an entry.
    if (trimCtl(m_kind->text()) != u"1"_s)
        return true; // an exit takes no cost or price
    const std::pair<QLineEdit *, QString> amounts[] = {{m_cost, stock::costCaption()},
                                                       {m_price, stock::priceCaption()}};
    for (const auto &[edit, caption] : amounts) {
        const double x = parseDecimalComma(trimCtl(edit->text()), &ok);
        // After applyFallbacks every amount parses, so each one is checked; the first amount out
        // of bounds stops the loop and takes the focus.
        if (ok && refuse(edit, amountProblem(x, caption)))
            return false;
    }
    return true;
}

void TFormMovEst::postMovement()
{
    // An empty code posts nothing and shows no message.
    if (trimCtl(m_code->text()).isEmpty())
        return;
    // The loaded product counts only while its code equals the field's trimmed text; otherwise the
    // product is looked up again before anything is posted.
    if (!m_product || QString::number(m_product->codigo) != trimCtl(m_code->text())) {
        // A code the operator was just told is unknown (leaving the field
        // for this button told it): nothing more to say.
        if (!m_product && m_code->text() == m_notFound) {
            m_code->setFocus();
            return;
        }
        // A code typed and never left (Confirme reached without leaving it).
        lookUpProductOnLeave();
        if (!m_product)
            return;
    }
    // Defaults are filled before the bounds check, so cost and price hold a number to check.
    applyFallbacks();
    if (!numbersInBounds())
        return;
    stock::Posting posting;
    try {
        posting = stock::parsePosting(m_product->codigo,
                                      {m_kind->text(), m_quantity->text(), m_cost->text(), m_price->text(),
                                       m_date->text(), m_history->text()});
    } catch (const Refusal &r) {
        informar(r.message(), this);
        const QString kind = trimCtl(m_kind->text());
        (kind == u"0"_s || kind == u"1"_s ? m_quantity : m_kind)->setFocus();
        return;
    }

    int lineId = 0;
    std::optional<stock::PostingResult> posted;
    try {
        // lineId goes to postMovement by pointer and, when the outcome is unknown, on to
        // postingInDoubt.
        posted = stock::postMovement(m_db, posting, &lineId);
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return;
    } catch (const DbError &e) {
        // A failure with a known outcome wrote nothing; only an unknown outcome goes on to ask
        // what was recorded.
        if (!e.isOutcomeUnknown()) {
            informarFalha(u"A movimentação não foi gravada e nada foi alterado."_s, e, this);
            return;
        }
        const Settled s = avisarResultadoIncerto(m_db, stock::postingInDoubt(m_db, posting, lineId), this);
        // When the posting proves recorded, the code carries on as after a success, but posted
        // stays empty because the call threw.
        if (!s.recorded)
            return;
    }

    // Done: the posting stays in view until the code is left again, the
    // fields are emptied for the next one.
    const bool entrada = posting.kind == stock::MovementKind::Entrada;
    // The unit, when present, follows the quantity after a space.
    const QString unidade = m_product->unidade.isEmpty() ? QString() : u" "_s + m_product->unidade;
    QString told = u"%1 gravada: %2%3 de %4."_s.arg(entrada ? u"Entrada"_s : u"Saída"_s,
                                                      stock::stockText(posting.quantity), unidade, m_product->nome);
    // Without a result, as after an unknown outcome, the new stock is not known and the label is
    // emptied.
    if (posted) {
        m_stock->setText(stock::stockText(posted->after.estgeral));
        told += u" Estoque atual: %1."_s.arg(stock::stockText(posted->after.estgeral));
    } else {
        m_stock->clear();
    }
    // The form is emptied for the next posting but the told sentence is kept. m_product is reset
    // so the next Confirme loads the product again.
    m_code->clear();
    m_quantity->clear();
    m_cost->clear();
    m_price->clear();
    m_date->clear();
    m_history->clear();
    m_kind->clear();
    showKind();
    m_product.reset();
    m_done->setText(told);
    m_code->setFocus();
}

} // namespace vellamar::gui
