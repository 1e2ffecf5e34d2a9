/*
 * Builds the stock-card window: a product code (typed, scanned or picked in the look-up), a period
 * of two dates, and "Imprimir". Printing reads the product's card lines for that period and
 * previews them with the company row. The event filter on the code field keeps the name beside the
 * code up to date: leaving the field resolves the code and shows the name, and Enter leaves the
 * field the way Tab does. Printing reads the card from the field's text, not from the name shown,
 * and then refreshes that name from what it read.
 */
#include "gui/stock/formestficha.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stock/productsearch.h"
#include "core/stock/stockreports.h"
#include "gui/access/formprotecao.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"
#include "gui/stays/formlcpro.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TformEstFicha::TformEstFicha(Database &db, QWidget *parent, const QDate &today)
    : TitledWindow(u"Ficha de movimento do produto"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 10, 14, 12);
    v->setSpacing(8);

    auto *grid = new QGridLayout;
    auto *label1 = caption(u"Produto"_s, body());
    label1->setObjectName(Names::productCaption);
    grid->addWidget(label1, 0, 0);
    m_code = new QLineEdit(body());
    m_code->setObjectName(Names::productCode);
    m_code->setToolTip(u"Codigo do Produto"_s);
    m_code->setMaximumWidth(130);
    upperCaseAsTyped(m_code);
    label1->setBuddy(m_code);
    // Reached by mouse or F2; it never holds the focus, so Tab goes from
    // the code straight to the period.
    auto *lupa = new QPushButton(body());
    lupa->setObjectName(Names::productLookUp);
    lupa->setIcon(magnifierIcon(32));
    lupa->setIconSize(QSize(20, 20));
    lupa->setToolTip(u"Pesquisar produto pelo nome (F2)"_s);
    lupa->setAccessibleName(u"Pesquisar produto"_s);
    lupa->setFocusPolicy(Qt::NoFocus);
    lupa->setAutoDefault(false);
    lupa->setShortcut(QKeySequence(Qt::Key_F2));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(lupa);
    codeRow->addStretch();
    grid->addLayout(codeRow, 1, 0);

    auto *label3 = caption(u"Nome do Produto"_s, body());
    label3->setObjectName(Names::productNameCaption);
    grid->addWidget(label3, 0, 1);
    m_nome = valueLabel(Names::productName, QString(), body(), 14);
    m_nome->setMinimumWidth(300);
    grid->addWidget(m_nome, 1, 1);

    auto *label4 = caption(u"Periodo "_s, body());
    label4->setObjectName(Names::periodCaption);
    grid->addWidget(label4, 2, 0);
    // The two pickers start at the default period for today. Today comes from the constructor's
    // argument, so a caller can fix the date.
    const stock::Period period = stock::defaultCardPeriod(today);
    m_first = datePicker(Names::periodFrom, period.first, body());
    m_last = datePicker(Names::periodTo, period.last, body());
    label4->setBuddy(m_first);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(m_first);
    auto *ate = caption(u"a"_s, body());
    ate->setObjectName(Names::periodSeparator);
    periodRow->addWidget(ate);
    periodRow->addWidget(m_last);
    periodRow->addStretch();
    grid->addLayout(periodRow, 3, 0, 1, 2);
    v->addLayout(grid);
    v->addStretch();

    const auto [retornar, imprimir] =
        returnAndAction(this, v, body(), Names::close, Names::print, u"Imprimir"_s);
    // Kept so the event filter can tell a move to "Retornar" apart from the operator finishing the
    // code.
    m_retornar = retornar;

    // The order the work goes: code, period, print, leave.
    setTabOrder(m_code, m_first);
    setTabOrder(m_first, m_last);
    setTabOrder(m_last, imprimir);
    setTabOrder(imprimir, retornar);

    connect(lupa, &QPushButton::clicked, this, &TformEstFicha::openProductLookUp);
    connect(imprimir, &QPushButton::clicked, this, &TformEstFicha::printReport);
    // This filter is what looks the product up when the code field is left, and what turns Enter
    // into a move to the period.
    m_code->installEventFilter(this);
    m_code->setFocus();
    resize(560, 250);
}

bool TformEstFicha::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code) {
        if (event->type() == QEvent::FocusOut) {
            // Focus lost to a window that opens (a message, the look-up) is
            // not the operator leaving the field, and going to "Retornar"
            // or the title's close button is leaving the window: neither
            // looks the code up.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            QWidget *next = QApplication::focusWidget();
            // A null next counts as not leaving the window, so the look-up still runs unless the
            // focus reason excluded it.
            const bool leavingWindow = next && (next == m_retornar || titlePanel()->isAncestorOf(next));
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !leavingWindow)
                lookUpProductOnLeave();
        } else if (event->type() == QEvent::KeyPress) {
            // Enter in the code (a scanner ends with it) looks the product
            // up and goes on to the period, as Tab does; it never prints.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Moving focus with TabFocusReason makes the code's FocusOut arrive as a Tab
                // leave, so the look-up above runs. Returning true swallows the key, so the
                // dialog's default button never receives it.
                m_first->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TformEstFicha::lookUpProductOnLeave()
{
    // A code that is empty after trimming only clears the name, with no message.
    const QString typed = trimCtl(m_code->text());
    if (typed.isEmpty()) {
        m_nome->clear();
        return;
    }
    try {
        Database &db = m_db;
        // The typed text is first resolved to a product code, which can give no value; the product
        // row is then read by that code. Both a missing code and an empty row fall through to the
        // not-found message below.
        if (const std::optional<int> codigo = stock::resolveProductCode(db, typed)) {
            const ResultSet product = stock::cardProduct(db, *codigo);
            if (!product.isEmpty()) {
                // The field shows the product's own code (leading zeros or a
                // scanned barcode become the code the card is read by).
                m_code->setText(QString::number(*codigo));
                m_nome->setText(product.text(0, u"NOME"_s));
                return;
            }
        }
    } catch (const DbError &e) {
        // A database failure is reported and returns before the not-found message, leaving the
        // field and the name as they were.
        informarFalha({}, e, this);
        return;
    }
    m_nome->clear();
    informar(u"        Produto Nao Localizado          "_s, this);
    m_code->setFocus();
}

void TformEstFicha::openProductLookUp()
{
    QString code;
    {
        TFormLcPro lookup(m_db, this);
        Prompts::execWindow(&lookup);
        code = lookup.resultCode();
    }
    // The chosen code replaces the typed one; its name shows once the
    // field is left.
    if (!code.isEmpty())
        m_code->setText(code);
    // The name is cleared even when nothing was chosen, so a name never stands beside a code it
    // was not read for.
    m_nome->clear();
    m_code->setFocus();
}

void TformEstFicha::printReport()
{
    // Printing needs a code and an ordered period. Each refusal puts the focus on the field to
    // correct and reads nothing.
    const QString typed = trimCtl(m_code->text());
    if (typed.isEmpty()) {
        informar(u"  Favor informar um codigo! "_s, this);
        m_code->setFocus();
        return;
    }
    const QDate first = m_first->date();
    const QDate last = m_last->date();
    // Equal dates pass, so a one-day period prints.
    if (first > last) {
        informar(u"A data inicial do período é posterior à data final."_s, this);
        m_first->setFocus();
        return;
    }
    report::DataSources data;
    try {
        // The card is read by the text as typed, so a code that was never looked up on leaving
        // still prints.
        const stock::StockCard card = stock::stockCard(m_db, typed, first, last);
        const ResultSet empresa = companyRow(m_db);
        // The name beside the code is refreshed from the card, or emptied when the card found no
        // product; the preview still opens in that case.
        m_nome->setText(card.found() ? card.product.text(0, u"NOME"_s) : QString());
        data = {report::DataTable::fromResultSet(stock::ProductSource, card.product),
                report::DataTable::fromResultSet(stock::CardLinesSource, card.lines),
                report::DataTable::fromResultSet(stock::CompanySource, empresa)};
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler a ficha do produto."_s, e, this);
        return;
    }
    QString error;
    // previewReport reports its own failure through error, and that text is shown as it comes.
    if (!report::previewReport(stock::CardTemplate, data, this, &error))
        informar(error, this);
}

} // namespace vellamar::gui
