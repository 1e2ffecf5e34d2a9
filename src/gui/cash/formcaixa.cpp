#include "gui/cash/formcaixa.h"

#include "core/app/database.h"
#include "core/app/errorlog.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "core/access/users.h"
#include "core/cash/cash.h"
#include "core/stays/billingconfig.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
// Digits and one decimal comma with at most two digits after it.
const QString AmountShape = u"^[0-9]*(,[0-9]{0,2})?$"_s;
} // namespace

TFormCaixa::TFormCaixa(Database &db, QWidget *parent)
    : TitledWindow(u"Abertura e Fechamento de Caixa"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    setMinimumWidth(480);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(20, 16, 20, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    const char *captions[] = {"Estado do Movimento de Caixa", "Numero do Movimento ", "Data do Movimento ",
                              "Abertura  com R$ "};
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(11);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(captions[i]), body());
        l->setObjectName(u"Label%1"_s.arg(i + 1));
        grid->addWidget(l, i, 0);
    }
    m_estado = new QLabel(body());
    m_estado->setObjectName(Names::movementState);
    m_numeroLabel = new QLabel(body());
    m_numeroLabel->setObjectName(Names::movementNumber);
    m_data = new QLabel(body());
    m_data->setObjectName(Names::movementDate);
    m_valor = new QLabel(body());
    m_valor->setObjectName(Names::openedWith);
    for (QLabel *l : {m_estado, m_numeroLabel, m_data, m_valor})
        l->setFont(bold);
    m_edit1 = new QLineEdit(u"0"_s, body());
    m_edit1->setObjectName(Names::openingAmount);
    m_edit1->setAlignment(Qt::AlignRight);
    // Typing goes through the key filter; the validator keeps pasted text
    // to the same shape, with at most two decimals.
    m_edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(AmountShape), m_edit1));
    m_edit1->installEventFilter(this);
    grid->addWidget(m_estado, 0, 1);
    grid->addWidget(m_numeroLabel, 1, 1);
    grid->addWidget(m_data, 2, 1);
    grid->addWidget(m_valor, 3, 1);
    grid->addWidget(m_edit1, 3, 1);

    // Closing: the receipts per payment form, the cash expected in the
    // drawer, the amount counted and the difference.
    auto closingCaption = [&](const QString &name, const QString &text, int row) {
        auto *l = new QLabel(text, body());
        l->setObjectName(name);
        grid->addWidget(l, row, 0, Qt::AlignTop);
        m_closingOnly << l;
        return l;
    };
    QLabel *receiptsCaption = closingCaption(Names::receiptsCaption, u"Recebido por Forma de Pagamento"_s, 4);
    m_formas = new QTableWidget(0, 2, body());
    m_formas->setObjectName(Names::receiptsGrid);
    m_formas->setHorizontalHeaderLabels({u"FORMA"_s, u"VALOR"_s});
    m_formas->verticalHeader()->hide();
    m_formas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_formas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_formas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_formas->setSelectionMode(QAbstractItemView::NoSelection);
    m_formas->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_formas, 4, 1);
    QLabel *expectedCaption = closingCaption(Names::expectedCaption, u"Esperado em Dinheiro R$ "_s, 5);
    m_esperado = new QLabel(body());
    m_esperado->setObjectName(Names::expectedCash);
    grid->addWidget(m_esperado, 5, 1);
    closingCaption(Names::countedCaption, u"Contado no Caixa R$ "_s, 6);
    m_contado = new QLineEdit(body());
    m_contado->setObjectName(Names::countedAmount);
    m_contado->setAlignment(Qt::AlignRight);
    m_contado->setValidator(new QRegularExpressionValidator(QRegularExpression(AmountShape), m_contado));
    m_contado->installEventFilter(this);
    grid->addWidget(m_contado, 6, 1);
    QLabel *differenceCaption = closingCaption(Names::differenceCaption, u"Diferença R$ "_s, 7);
    m_diferenca = new QLabel(body());
    m_diferenca->setObjectName(Names::difference);
    grid->addWidget(m_diferenca, 7, 1);
    for (QLabel *l : {m_esperado, m_diferenca})
        l->setFont(bold);
    m_closingOnly << m_formas << m_esperado << m_contado << m_diferenca;
    // What a blind count does not show before the count is saved.
    m_shownAfterCount = {receiptsCaption, m_formas, expectedCaption, m_esperado, differenceCaption, m_diferenca};
    for (QWidget *w : std::as_const(m_closingOnly))
        w->hide();
    connect(m_contado, &QLineEdit::textChanged, this, &TFormCaixa::updateDifference);
    v->addLayout(grid);
    v->addSpacing(14);

    auto *buttons = new QHBoxLayout;
    auto *retornar = new QPushButton(u"Retornar"_s, body());
    retornar->setObjectName(Names::cancel);
    m_bitBtn3 = new QPushButton(u"Confirmar e Salvar"_s, body());
    m_bitBtn3->setObjectName(Names::confirm);
    for (QPushButton *b : {retornar, m_bitBtn3}) {
        b->setAutoDefault(true); // Enter on a button presses it
        b->setMinimumWidth(130);
    }
    buttons->addWidget(retornar);
    buttons->addStretch(1);
    buttons->addWidget(m_bitBtn3);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bitBtn3, &QPushButton::clicked, this, &TFormCaixa::openOrCloseCash);
}

void TFormCaixa::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormCaixa::FormShow()
{
    m_shown = true;
    m_edit1->setText(u"0"_s);
    CashState s;
    try {
        s = readCashState(m_db);
        m_figures = s.isOpen() ? cashFigures(m_db, s.numero, s.numero) : CashFigures{};
    } catch (const DbError &e) {
        informarFalha({}, e, this);
        QTimer::singleShot(0, this, &QDialog::reject);
        m_bitBtn3->setEnabled(false);
        return;
    }
    m_numero = s.numero;
    m_closing = s.isOpen();
    m_blind = false;
    if (m_closing) {
        try {
            m_blind = blindCashCount(m_db, session().operatorLevel);
        } catch (const DbError &) {
            // Unread: counted blind, the safer way for the house.
            m_blind = session().operatorLevel == kCashOnly;
        }
    }
    m_numeroLabel->setText(QString::number(s.numero));
    // The program-wide short date: dd/mm/yy.
    m_data->setText(s.data.isValid() ? s.data.toString(u"dd/MM/yy"_s) : QString());
    if (m_closing) {
        m_estado->setText(u"CAIXA ABERTO"_s);
        m_valor->setText(s.valor.text());
        m_valor->show();
        m_edit1->hide();
        m_bitBtn3->setText(u"Fechar o Caixa ?"_s);
        showClosingFigures();
    } else {
        for (QWidget *w : std::as_const(m_closingOnly))
            w->hide();
        m_estado->setText(u"CAIXA FECHADO"_s);
        m_valor->hide();
        m_edit1->show();
        m_bitBtn3->setText(u"Abrir um Caixa ?"_s);
        m_edit1->setFocus();
        m_edit1->selectAll();
    }
}

void TFormCaixa::showClosingFigures()
{
    m_formas->setRowCount(int(m_figures.formas.size()));
    for (int r = 0; r < m_figures.formas.size(); ++r) {
        const FormReceipts &f = m_figures.formas.at(r);
        auto *nome = new QTableWidgetItem(f.dinheiro ? f.nome + u" (dinheiro)"_s : f.nome);
        auto *valor = new QTableWidgetItem(f.valor.text());
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_formas->setItem(r, 0, nome);
        m_formas->setItem(r, 1, valor);
    }
    // As tall as its rows (a few forms), scrolling beyond that.
    const int rows = qMax(1, int(m_figures.formas.size()));
    m_formas->setFixedHeight(qMin(150, m_formas->horizontalHeader()->sizeHint().height()
                                           + rows * m_formas->verticalHeader()->defaultSectionSize()
                                           + 2 * m_formas->frameWidth()));
    m_esperado->setText(m_figures.esperado.text());
    m_contado->clear();
    updateDifference();
    for (QWidget *w : std::as_const(m_closingOnly))
        w->setVisible(!m_blind || !m_shownAfterCount.contains(w));
    // The window grows to hold what closing mode shows.
    if (layout())
        layout()->activate();
    adjustSize();
    m_contado->setFocus();
}

bool TFormCaixa::stillOpenAsShown()
{
    try {
        return readCashState(m_db).numero == m_numero;
    } catch (const DbError &) {
        return false;
    }
}

void TFormCaixa::updateDifference()
{
    // Counted minus expected: negative when the drawer is short.
    if (trimCtl(m_contado->text()).isEmpty()) {
        m_diferenca->clear();
        return;
    }
    // Still a double here: what is being typed may be far past any amount
    // (the bound is told on confirming).
    m_diferenca->setText(money(roundCents(parseAmount(m_contado->text()) - m_figures.esperado.reais())));
}

bool TFormCaixa::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_edit1 || watched == m_contado) && event->type() == QEvent::KeyPress) {
        auto *edit = static_cast<QLineEdit *>(watched);
        auto *ke = static_cast<QKeyEvent *>(event);
        // Enter in the amount goes on to the button that confirms it.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            m_bitBtn3->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Moving about and editing keys without text pass as they are.
        if (ke->key() == Qt::Key_Backspace)
            return TitledWindow::eventFilter(watched, event);
        const QString text = ke->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            QString current = edit->text();
            if (edit->hasSelectedText())
                current.remove(edit->selectionStart(), edit->selectedText().size());
            if (!acceptAmountKey(current, text.at(0)))
                return true; // discarded
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormCaixa::openOrCloseCash()
{
    if (!m_shown)
        FormShow();
    if (m_closing && trimCtl(m_contado->text()).isEmpty()) {
        informar(u"Informe o valor contado no caixa antes de fechá-lo."_s, this);
        m_contado->setFocus();
        return;
    }
    // An amount out of bounds is told, and corrected where it was typed.
    QLineEdit *amount = m_closing ? m_contado : m_edit1;
    const QString problem = amountProblem(parseAmount(amount->text()), m_closing ? countedCaption() : openingCaption());
    if (!problem.isEmpty()) {
        informar(problem, this);
        amount->setFocus();
        amount->selectAll();
        return;
    }
    // Within the bounds, the amount typed becomes whole cents.
    const Money typed = Money::fromReais(parseAmount(amount->text()));
    try {
        if (m_closing) {
            // A blind count is not held to an expected amount it never
            // showed: the closing keeps what is expected when it is saved,
            // and tells it then.
            const Money esperado = closeCash(m_db, m_numero,
                                             CashCount{typed, session().operatorName,
                                                       m_blind ? std::nullopt : std::optional(m_figures.esperado)});
            if (m_blind)
                informar(u"Caixa fechado"_s, blindCountOutcomeText(m_numero, typed, esperado), this);
        } else {
            openCash(m_db, typed, session().operatorName);
        }
    } catch (const Refusal &r) {
        informar(r.message(), this);
        if (m_closing && stillOpenAsShown()) {
            // A receipt changed the figures: they are shown again for a
            // new count.
            FormShow();
            return;
        }
    } catch (const DbError &e) {
        if (e.isOutcomeUnknown()) {
            avisarResultadoIncerto(m_db, cashInDoubt(m_db, !m_closing, m_numero), this);
        } else {
            // Opening shows the engine's own words too, for whoever has to
            // fix the database.
            logDbError(session().home, m_closing ? u"Caixa: não fechado"_s : u"Caixa: não aberto"_s, e);
            const QString engine = e.engineText().isEmpty() || m_closing
                ? QString()
                : u" ("_s + e.engineText() + u")"_s;
            informar((m_closing ? u"O caixa não foi fechado.\n"_s : u"O caixa não foi aberto.\n"_s)
                         + e.userMessage() + engine,
                     this);
            if (m_closing) {
                // Nothing was written and the cash is still open: the
                // window stays, with its figures and the count typed, so
                // the operator can try again.
                m_contado->setFocus();
                m_contado->selectAll();
                return;
            }
        }
    }
    accept();
}

} // namespace vellamar::gui
