/*
 * Takes the payment that ends a stay. The window lists the payment forms read from the database
 * and lets the operator pick one or type one. For a form marked dinheiro it shows an
 * amount-received entry with the change worked out as the amount is typed. Confirm builds a
 * stays::ClosingInput from the constructor's values, the stay key given to setStay and the chosen
 * form, and passes it to stays::closeAccount. On success the payment is written back into the
 * caller's AccountRecord and closed() turns true. After a cash closing with an amount received, a
 * roll coupon is printed and kept in m_coupon. When the database cannot tell whether the closing
 * was recorded, the in-doubt notice decides.
 */
#include "gui/stays/formfecharconta.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/app/entrykeys.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormFecharConta::TFormFecharConta(Database &db, const QString &code, const QString &nome,
                                   const QString &stayText, const QString &noteText, Money amount,
                                   stays::AccountRecord *record, QWidget *parent,
                                   std::optional<Money> consumptionTotal)
    : TitledWindow(u"Pagamento da Estadia"_s, parent), m_db(db), m_code(code), m_stayText(stayText),
      m_noteText(noteText), m_amount(amount), m_consumptionTotal(consumptionTotal), m_record(record)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 10, 16, 12);
    v->addWidget(valueLabel(Names::stay, stayText, body(), 14));

    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Identificação do Quarto "_s, body()), 0, 0);
    auto *room = new QHBoxLayout;
    room->addWidget(valueLabel(Names::roomCode, code, body(), 16));
    room->addWidget(valueLabel(Names::roomName, nome, body(), 14), 1);
    grid->addLayout(room, 0, 1);
    grid->addWidget(caption(u"Controle de Número :"_s, body()), 1, 0);
    auto *nota = valueLabel(Names::note, noteText, body(), 16);
    nota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(nota, 1, 1);
    grid->addWidget(caption(u"Hospedagem/Despesas"_s, body()), 2, 0);
    auto *valor = valueLabel(Names::amount, amount.text(), body(), 20);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(valor, 2, 1);
    v->addLayout(grid);

    v->addWidget(caption(u"Forma de Pagamento"_s, body()));
    m_combo = new QComboBox(body());
    m_combo->setObjectName(Names::paymentForm);
    // The box is editable so the operator can type a form's name. NoInsert keeps typed text out of
    // the list, and chosenForm resolves the text against m_forms instead.
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    v->addWidget(m_combo);

    // A cash form asks what the guest handed over and shows the change.
    m_cash = new QWidget(body());
    m_cash->setObjectName(Names::cashPanel);
    auto *cash = new QGridLayout(m_cash);
    cash->setContentsMargins(0, 6, 0, 0);
    cash->addWidget(caption(u"Valor Recebido"_s, m_cash), 0, 0);
    m_recebido = new QLineEdit(m_cash);
    m_recebido->setObjectName(Names::received);
    m_recebido->setAlignment(Qt::AlignRight);
    amountEntry(m_recebido);
    cash->addWidget(m_recebido, 0, 1);
    cash->addWidget(caption(u"TROCO"_s, m_cash), 1, 0);
    m_troco = valueLabel(Names::change, QString(), m_cash, 20);
    m_troco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cash->addWidget(m_troco, 1, 1);
    cash->setColumnStretch(1, 1);
    v->addWidget(m_cash);
    v->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(Names::close, u"Retornar"_s, body(), true);
    auto *confirmar = button(Names::confirm, u"Confirmar"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(confirmar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormFecharConta::closeAccount);
    // Enter in the amount received (or anywhere but a button) confirms.
    confirmar->setDefault(true);
    resize(480, 400);
    // FormShow fills the box before its signals are connected, so clearing and filling it does not
    // run formChanged. The explicit formChanged call after the connections then sets the cash
    // panel once, for the first form.
    FormShow();
    connect(m_combo, &QComboBox::currentIndexChanged, this, &TFormFecharConta::formChanged);
    connect(m_combo, &QComboBox::editTextChanged, this, &TFormFecharConta::formChanged);
    connect(m_recebido, &QLineEdit::textChanged, this, &TFormFecharConta::receivedChanged);
    formChanged();
    setTabOrder(m_combo, m_recebido);
    // Lets eventFilter see the box's keys before the box handles them.
    m_combo->installEventFilter(this);
    m_combo->setFocus();
}

bool TFormFecharConta::eventFilter(QObject *watched, QEvent *event)
{
    // With a cash form chosen, Enter on the box asks the amount received
    // before anything is confirmed; Enter there (or on a non-cash form)
    // confirms as the default button does.
    if (watched == m_combo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // isVisibleTo(this) follows formChanged's choice even before the window itself is shown.
        // Returning true eats the key, so this first Enter moves on to the received amount and the
        // default button does not confirm.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_cash->isVisibleTo(this)) {
            m_recebido->setFocus(Qt::TabFocusReason);
            m_recebido->selectAll();
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

std::optional<stays::PaymentForm> TFormFecharConta::chosenForm() const
{
    // The box's current text and index are matched against m_forms. A typed name that fits no form
    // gives nullopt, and closeAccount refuses it.
    return stays::resolvePaymentForm(m_forms, m_combo->currentText(), m_combo->currentIndex());
}

void TFormFecharConta::formChanged()
{
    const auto form = chosenForm();
    // No matching form counts as non-cash, so the cash panel hides.
    const bool cash = form && form->dinheiro;
    m_cash->setVisible(cash);
    // Clearing the entry on a non-cash form keeps an old amount from coming back when a cash form
    // is chosen again. When the entry held text, the clear also runs receivedChanged through
    // textChanged.
    if (!cash)
        m_recebido->clear();
    // Called directly as well, so the change label is refreshed even when the entry was already
    // empty.
    receivedChanged();
}

void TFormFecharConta::receivedChanged()
{
    const QString typed = m_recebido->text().trimmed();
    bool ok = false;
    const double received = parseDecimalComma(typed, &ok);
    // An empty or unreadable amount shows no change at all, rather than a shortfall.
    if (typed.isEmpty() || !ok) {
        m_troco->clear();
        return;
    }
    const Money change = stays::changeFor(Money::fromReais(received), m_amount);
    // A negative result is shown as what is still missing: a change of -35,00 reads "Faltam 35,00"
    // in red. The style sheet is reset once the amount covers the bill.
    if (!change.isNegative()) {
        m_troco->setStyleSheet(QString());
        m_troco->setText(change.text());
    } else {
        // Not enough yet: what is missing, in red.
        m_troco->setStyleSheet(u"color: #b00020;"_s);
        m_troco->setText(u"Faltam "_s + (-change).text());
    }
}

void TFormFecharConta::FormShow()
{
    m_combo->clear();
    try {
        m_forms = stays::paymentForms(m_db);
    } catch (const DbError &e) {
        // After a failed read the list is left empty and the failure is told. closeAccount then
        // refuses with the "Nenhuma forma de pagamento" message instead of closing.
        m_forms.clear();
        informarFalha(u"Não foi possível ler as formas de pagamento."_s, e, this);
    }
    for (const stays::PaymentForm &f : m_forms)
        m_combo->addItem(f.text, f.id);
    // Starts on the first form, so a choice is made whenever any form exists.
    if (!m_forms.isEmpty())
        m_combo->setCurrentIndex(0);
}

void TFormFecharConta::closeAccount()
{
    // This check comes before anything else, and covers both no forms registered and a failed read
    // in FormShow.
    if (m_forms.isEmpty()) {
        informar(u"Nenhuma forma de pagamento cadastrada.\n"
                 "Cadastre as formas de pagamento antes de fechar a conta."_s, this);
        return;
    }
    const auto form = chosenForm();
    if (!form) {
        informar(u"Escolha uma forma de pagamento da lista."_s, this);
        return;
    }
    std::optional<stays::CashReceived> received;
    // Only a cash form needs the amount received. When cashReceived refuses the typed amount, the
    // operator goes back to the entry with the window still open.
    if (form->dinheiro) {
        try {
            received = stays::cashReceived(m_recebido->text(), m_amount);
        } catch (const Refusal &e) {
            informar(e.message(), this);
            m_recebido->setFocus();
            m_recebido->selectAll();
            return;
        }
    }
    stays::ClosingInput in;
    in.code = m_code;
    in.stayText = m_stayText;
    in.noteText = m_noteText;
    in.amount = m_amount;
    in.consumptionTotal = m_consumptionTotal;
    // m_stay is nullopt unless the opener called setStay.
    in.stay = m_stay;
    // The stay charge is the record's stay value plus its excess value, and is set only when a
    // record was given.
    if (m_record)
        in.stayCharge = m_record->estadiaValor + m_record->excedenteValor;
    in.form = *form;
    in.operatorName = session().operatorName;
    // Runs both for a confirmed closing and for one the in-doubt notice finds recorded. It copies
    // received, so the record gets an amount received and change only for a cash closing and
    // nullopt otherwise.
    auto closed = [this, received](int cdPagto, const QString &pagamento, const ResultSet *lines) {
        if (m_record) {
            m_record->cdPagto = cdPagto;
            m_record->pagamento = pagamento;
            m_record->recebido = received ? std::optional<Money>(received->recebido) : std::nullopt;
            m_record->troco = received ? std::optional<Money>(received->troco) : std::nullopt;
        }
        m_closed = true;
        // The guest paid in cash and handed an amount: the coupon with
        // what was received and the change, of the lines just charged.
        if (received && lines)
            printCoupon(*lines);
        // accept comes after the record and m_closed are updated, so the opener reads them as
        // final once the window returns.
        accept();
    };
    try {
        const stays::ClosingResult r = stays::closeAccount(m_db, in);
        // The lines just charged are passed, so a cash closing can print them on the coupon.
        closed(r.cdPagto, r.pagamento, &r.lines);
    } catch (const Refusal &e) {
        informar(e.message(), this);
        // A Refusal closes the window as rejected, with closed() still false.
        reject();
    } catch (const DbError &e) {
        // A failure whose outcome is known leaves the window open with nothing written, so the
        // operator may try again.
        if (!e.isOutcomeUnknown()) {
            informarFalha(u"A conta não foi fechada e nada foi gravado."_s, e, this);
            return;
        }
        // closingInDoubt's check of the database goes to avisarResultadoIncerto. Only when it
        // reports the closing recorded is the account treated as closed, using the chosen form's
        // id and text. No lines are passed, so no coupon is printed. Otherwise the window stays
        // open.
        const Settled s = avisarResultadoIncerto(m_db, stays::closingInDoubt(m_db, in), this);
        if (s.recorded)
            closed(in.form.id, in.form.text, nullptr);
    }
}

void TFormFecharConta::printCoupon(const ResultSet &lines)
{
    // The coupon's frxDBConta table comes from m_record, so without a record nothing is printed.
    if (!m_record)
        return;
    report::OutputSettings settings;
    try {
        const ResultSet empresa = companyRow(m_db);
        settings = report::outputSettings(empresa);
        // m_coupon is set only when all three reads succeed. It is kept after printing so
        // closingCoupon shows the sources as bound.
        m_coupon = {report::DataTable::fromResultSet(u"frxDBConta"_s, m_record->toResultSet()),
                    report::DataTable::fromResultSet(u"frxDBConsumo"_s, lines),
                    report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
    } catch (const DbError &e) {
        informarFalha(u"A conta foi fechada, mas o cupom não pôde ser preparado."_s, e, this);
        return;
    }
    QString error;
    // Both roll templates, 80 mm and 58 mm, go to putOutRoll with the company's output settings. A
    // false return only tells the error; the account stays closed.
    if (!report::putOutRoll(settings, u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s,
                            m_coupon, this, &error))
        informar(u"A conta foi fechada, mas o cupom não saiu.\n"_s + error, this);
}

} // namespace vellamar::gui
