/*
 * Runs the window that starts a stay in a room. It shows the room, the moment of entry and an
 * optional guest name or plate, and it can put the stay under an agreement whose guest is picked
 * through a SearchPanel. The moment is taken when the window is first shown and cut to whole
 * seconds, and that moment is the one written. Confirming checks three things in order: that a
 * chosen agreement has a guest, that consumption left on the room is settled, and only then does
 * it call stays::checkIn. The window accepts only when the check-in is recorded.
 */
#include "gui/stays/formcheckin.h"

#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/widths.h"
#include "core/stays/consumption.h"
#include "core/stays/roomstate.h"
#include "gui/app/entrykeys.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/registries/searchpanel.h"
#include "gui/stays/staywidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormCheckIn::TFormCheckIn(Database &db, const QString &code, const QString &nome, QWidget *parent)
    : TitledWindow(u"Iniciar Período"_s, parent), m_db(db), m_code(code)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(u"Apartamento"_s, body()), 0, 0);
    auto *label11 = valueLabel(Names::roomCode, code, body(), 20);
    grid->addWidget(label11, 0, 1);
    auto *label4 = valueLabel(Names::roomName, nome, body(), 14);
    grid->addWidget(label4, 1, 1);
    grid->addWidget(caption(u"Entrada"_s, body()), 2, 0);
    m_data = valueLabel(Names::date, QString(), body(), 16);
    grid->addWidget(m_data, 2, 1);
    grid->addWidget(caption(u"Hora"_s, body()), 3, 0);
    m_hora = valueLabel(Names::time, QString(), body(), 16);
    grid->addWidget(m_hora, 3, 1);
    // Optionally the guest's name or, as motels work, the car's plate:
    // kept on the room while the stay lasts and printed on the coupon.
    grid->addWidget(caption(u"Hóspede / Placa"_s, body()), 4, 0);
    m_hospedePlaca = new QLineEdit(body());
    m_hospedePlaca->setObjectName(Names::guestOrPlate);
    m_hospedePlaca->setMaxLength(widths::Hospede);
    upperCaseEntry(m_hospedePlaca);
    grid->addWidget(m_hospedePlaca, 4, 1);
    m_reserva = valueLabel(Names::reservation, QString(), body(), 11);
    m_reserva->setVisible(false);
    grid->addWidget(m_reserva, 5, 0, 1, 2);
    v->addLayout(grid);

    // Optionally, the agreement the stay is under and its guest, found by
    // CPF or name. The window opens in "Hóspede / Placa", where Enter
    // confirms (a key typed ahead on the board lands in the field, not on a
    // button); Tab reaches the agreement list.
    auto *agreementRow = new QHBoxLayout;
    agreementRow->addWidget(caption(u"Convênio"_s, body()));
    m_convenio = new QComboBox(body());
    m_convenio->setObjectName(Names::agreement);
    m_convenio->addItem(u"(sem convênio)"_s, 0);
    // A failed read is reported but the window still opens, offering only "(sem convênio)". Item
    // data is 0 for that entry and the agreement id for every other, which agreementStay reads.
    try {
        m_agreements = agreements::agreementList(db);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os convênios."_s, e, this);
    }
    for (const agreements::Agreement &a : m_agreements)
        m_convenio->addItem(a.nome, a.id);
    agreementRow->addWidget(m_convenio, 1);
    v->addLayout(agreementRow);
    // Each Column is {column in the fetched rows, header title, format}, so the row value "ID" is
    // headed "CODIGO" and "CNPJ" is headed "CPF". guestPicked reads the values by the row names.
    m_hospedes = new SearchPanel({{u"ID"_s, u"CODIGO"_s, SearchPanel::Column::Number},
                                  {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text},
                                  {u"CNPJ"_s, u"CPF"_s, SearchPanel::Column::Text}},
                                 [this](const QString &typed, int limit) {
                                     return agreements::guestsMatching(m_db, typed, limit);
                                 },
                                 body(), u"Hóspede (CPF ou nome)"_s);
    m_hospedes->setObjectName(Names::guestSearch);
    m_hospedes->setLimit(SearchPanel::kDefaultLimit);
    // A single click already picks, so choosing a guest needs no Enter or double click. The panel
    // stays hidden until an agreement is chosen.
    m_hospedes->setPickOnClick(true);
    m_hospedes->setVisible(false);
    v->addWidget(m_hospedes, 1);
    m_hospede = valueLabel(Names::guest, QString(), body(), 14);
    m_hospede->setVisible(false);
    v->addWidget(m_hospede);
    connect(m_convenio, &QComboBox::currentIndexChanged, this, &TFormCheckIn::agreementChanged);
    connect(m_hospedes, &SearchPanel::picked, this, &TFormCheckIn::guestPicked);

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(Names::close, u"Retornar"_s, body(), false);
    auto *confirmar = button(Names::confirm, u"Confirmar e Salvar"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(confirmar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormCheckIn::checkIn);
    // As the default button, confirm is what Enter in "Hóspede / Placa" triggers.
    confirmar->setDefault(true);
    setTabOrder(m_hospedePlaca, m_convenio);
    setTabOrder(m_convenio, m_hospedes->entry());
    setTabOrder(m_hospedes->entry(), m_hospedes->list());
    setTabOrder(m_hospedes->list(), retornar);
    setTabOrder(retornar, confirmar);
    m_hospedePlaca->setFocus();
    // This sets a provisional moment only; the first showEvent replaces it with the time the
    // window actually appears.
    setMoment(clock::now());
    resize(420, 360);
}

void TFormCheckIn::setMoment(const QDateTime &moment)
{
    const QTime t = moment.time();
    // Milliseconds are dropped so the stored time matches what the label shows. For example,
    // 14:05:09.731 becomes 14:05:09, shown as "14:05:09".
    m_moment = QDateTime(moment.date(), QTime(t.hour(), t.minute(), t.second()));
    m_data->setText(m_moment.date().toString(u"dd/MM/yy"_s));
    m_hora->setText(m_moment.time().toString(u"HH:mm:ss"_s));
}

void TFormCheckIn::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // Only the first show resets the moment and focus, so a window hidden and shown again keeps
    // its moment. A setMoment made before the first show is overwritten here.
    if (!m_shown) {
        m_shown = true;
        setMoment(clock::now());
        m_hospedePlaca->setFocus();
    }
}

void TFormCheckIn::useReservation(const ResSpan &span)
{
    m_reservation = span.resId;
    // The field gets stays::guestOrPlate of the reservation's name and can still be edited. The
    // non-zero m_reservation travels with checkIn and changes how a Refusal is handled.
    m_hospedePlaca->setText(stays::guestOrPlate(span.guestName));
    m_reserva->setText(u"Reserva de %1 (%2 a %3)"_s.arg(
        span.guestName.isEmpty() ? u"(sem nome informado)"_s : span.guestName,
        reservations::dayMonth(span.dateFrom), reservations::dayMonth(span.dateTo)));
    m_reserva->setVisible(true);
}

void TFormCheckIn::agreementChanged(int index)
{
    // Index 0 is "(sem convênio)"; any later index is an agreement.
    const bool under = index > 0;
    m_hospedes->setVisible(under);
    m_hospede->setVisible(under);
    if (under) {
        // The window only grows, to at least 520 pixels high, to make room for the list. start
        // empties the entry and lists the first guests.
        resize(width(), qMax(height(), 520));
        m_hospedes->start();
    } else {
        // Clearing the guest makes agreementStay return nullopt, so the stay is written with no
        // agreement.
        m_cliente = 0;
        m_hospede->clear();
        if (auto *b = findChild<QPushButton *>(Names::confirm))
            b->setFocus();
    }
}

void TFormCheckIn::guestPicked()
{
    const QVariant id = m_hospedes->currentValue(u"ID"_s);
    // An invalid or null ID means there was no current row, for example on an empty list. The pick
    // is then ignored and m_cliente keeps its value.
    if (!id.isValid() || id.isNull())
        return;
    m_cliente = variantInt(id);
    m_hospede->setText(m_hospedes->currentValue(u"NOME"_s).toString());
    if (auto *b = findChild<QPushButton *>(Names::confirm))
        b->setFocus();
}

std::optional<agreements::AgreementStay> TFormCheckIn::agreementStay() const
{
    const int convenio = m_convenio->currentData().toInt();
    // An agreement with no guest picked counts as none here; checkIn refuses that case before it
    // gets this far.
    if (m_convenio->currentIndex() <= 0 || m_cliente == 0)
        return std::nullopt;
    return agreements::AgreementStay{convenio, m_cliente};
}

bool TFormCheckIn::settleLeftovers()
{
    try {
        // When nothing is left on the room, the check-in goes straight on without asking.
        const stays::ConsumptionList left = stays::leftoverConsumption(m_db, m_code);
        if (left.lines.isEmpty())
            return true;
        if (!perguntarAntesDeExcluir(stays::leftoverQuestion(m_code, left), this))
            return false;
        QList<int> ids;
        // Every listed line's ID is collected, so only the lines the operator was shown are
        // removed.
        for (int r = 0; r < left.lines.rowCount(); ++r)
            ids << left.lines.integer(r, u"ID"_s);
        stays::removeLeftoverConsumption(m_db, m_code, ids);
        return true;
    } catch (const Refusal &e) {
        informar(e.message(), this);
    } catch (const DbError &e) {
        informarFalha(u"O consumo deixado no apartamento não pôde ser conferido; o check-in não foi feito."_s,
                      e, this);
    }
    // Reached only after a Refusal or DbError, each already reported, so the check-in is stopped.
    return false;
}

void TFormCheckIn::checkIn()
{
    // This check runs before settleLeftovers, so the operator can pick a guest without any
    // leftovers being removed first.
    if (m_convenio->currentIndex() > 0 && m_cliente == 0) {
        informar(u"Escolha o hóspede do convênio: digite o CPF ou o nome e escolha-o na lista."_s, this);
        return;
    }
    if (!settleLeftovers()) {
        // Whether the operator declined or the check failed, the window closes without a check-in.
        reject();
        return;
    }
    try {
        const stays::CheckInResult r =
            stays::checkIn(m_db, m_code, m_moment.date(), m_moment.time(), agreementStay(), m_hospedePlaca->text(),
                           m_reservation);
        // Any outcome other than Done is explained and closes the window.
        if (r.outcome != stays::CheckInResult::Done) {
            informar(stays::checkInRefusal(r, m_code), this);
            reject();
            return;
        }
        accept();
    } catch (const Refusal &e) {
        informar(e.message(), this);
        // A reservation used or cancelled elsewhere: the window closes, and
        // the room is opened again as it now stands.
        if (m_reservation > 0)
            reject();
    } catch (const DbError &e) {
        // When the write is known to have failed, the window stays open so the operator can try
        // again.
        if (!e.isOutcomeUnknown()) {
            informarFalha(u"O check-in não foi gravado."_s, e, this);
            return;
        }
        // The outcome is unknown, so the operator is asked to settle it against this room and the
        // same moment that was sent. The window accepts only when the check-in turns out to be
        // recorded; otherwise it stays open.
        const Settled s = avisarResultadoIncerto(
            m_db, stays::checkInInDoubt(m_db, m_code, m_moment.date(), m_moment.time()), this);
        if (s.recorded)
            accept();
    }
}

} // namespace vellamar::gui
