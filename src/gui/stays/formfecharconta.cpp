#include "gui/stays/formfecharconta.h"

#include "core/app/database.h"
#include "core/app/logon.h"
#include "core/app/refusal.h"
#include "core/app/session.h"
#include "core/app/text.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormFecharConta::TFormFecharConta(TLogon &logon, const QString &code, const QString &nome,
                                   const QString &stayText, const QString &noteText, double amount,
                                   stays::AccountRecord *record, QWidget *parent,
                                   std::optional<double> consumptionTotal)
    : TitledWindow(u"Pagamento da Estadia"_s, parent), m_logon(logon), m_code(code), m_stayText(stayText),
      m_noteText(noteText), m_amount(amount), m_consumptionTotal(consumptionTotal), m_record(record)
{
    setObjectName(u"TFormFecharConta"_s);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 10, 16, 12);
    v->addWidget(valueLabel(u"LabelPermanencia"_s, stayText, body(), 14));

    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Identificação do Quarto "_s, body()), 0, 0);
    auto *room = new QHBoxLayout;
    room->addWidget(valueLabel(u"LabelQuarto"_s, code, body(), 16));
    room->addWidget(valueLabel(u"LabelNome"_s, nome, body(), 14), 1);
    grid->addLayout(room, 0, 1);
    grid->addWidget(caption(u"Controle de Número :"_s, body()), 1, 0);
    auto *nota = valueLabel(u"LabelNota"_s, noteText, body(), 16);
    nota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(nota, 1, 1);
    grid->addWidget(caption(u"Hospedagem/Despesas"_s, body()), 2, 0);
    auto *valor = valueLabel(u"LabelValor"_s, money(amount), body(), 20);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(valor, 2, 1);
    v->addLayout(grid);

    v->addWidget(caption(u"Forma de Pagamento"_s, body()));
    m_combo = new QComboBox(body());
    m_combo->setObjectName(u"ComboBox1"_s);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    v->addWidget(m_combo);
    v->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(u"BitBtn1"_s, u"Retornar"_s, body(), true);
    auto *confirmar = button(u"BitBtn3"_s, u"Confirmar"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(confirmar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormFecharConta::BitBtn3Click);
    resize(480, 330);
    FormShow();
    m_combo->setFocus();
}

void TFormFecharConta::FormShow()
{
    m_combo->clear();
    try {
        m_forms = stays::paymentForms(m_logon);
    } catch (const DbError &e) {
        m_forms.clear();
        informar(u"Não foi possível ler as formas de pagamento.\n"_s + e.userMessage(), this);
    }
    for (const stays::PaymentForm &f : m_forms)
        m_combo->addItem(f.text, f.id);
    if (!m_forms.isEmpty())
        m_combo->setCurrentIndex(0);
}

void TFormFecharConta::BitBtn3Click()
{
    if (m_forms.isEmpty()) {
        informar(u"Nenhuma forma de pagamento cadastrada.\n"
                 "Cadastre as formas de pagamento antes de fechar a conta."_s, this);
        return;
    }
    const auto form = stays::resolvePaymentForm(m_forms, m_combo->currentText(), m_combo->currentIndex());
    if (!form) {
        informar(u"Escolha uma forma de pagamento da lista."_s, this);
        return;
    }
    stays::ClosingInput in;
    in.code = m_code;
    in.stayText = m_stayText;
    in.noteText = m_noteText;
    in.amount = m_amount;
    in.consumptionTotal = m_consumptionTotal;
    in.form = *form;
    in.operatorName = session().operatorName;
    auto closed = [this](int cdPagto, const QString &pagamento) {
        if (m_record) {
            m_record->cdPagto = cdPagto;
            m_record->pagamento = pagamento;
        }
        m_closed = true;
        accept();
    };
    try {
        const stays::ClosingResult r = stays::closeAccount(m_logon, in);
        closed(r.cdPagto, r.pagamento);
    } catch (const Refusal &e) {
        informar(e.message(), this);
        reject();
    } catch (const DbError &e) {
        if (!e.isOutcomeUnknown()) {
            informar(u"A conta não foi fechada e nada foi gravado.\n"_s + e.userMessage(), this);
            return;
        }
        const Settled s = avisarResultadoIncerto(m_logon.db(), stays::closingInDoubt(m_logon, in), this);
        if (s.recorded)
            closed(in.form.id, in.form.text);
    }
}

} // namespace vellamar::gui
