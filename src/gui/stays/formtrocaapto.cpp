/*
 * Drives the room-transfer dialog. load records the moment and fills the list from
 * stays::freeRooms, each row carrying its room code in Qt::UserRole. Every change of the current
 * row reruns compare, which keeps m_preview only when stays::previewTransfer succeeds and
 * otherwise puts the refusal or failure text in the comparison label. The list's key filter turns
 * typed letters and digits into a code search over m_rooms, and Enter into confirmation.
 * Confirming needs a preview for the chosen room and passes its entry date and time to
 * stays::transferStay; a refusal refills the list, and an unknown outcome goes through the
 * in-doubt notice.
 */
#include "gui/stays/formtrocaapto.h"

#include "core/app/clock.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "gui/app/indoubtnotice.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// A room with an empty category shows as "SEM CATEGORIA", both in the list rows and in the
// comparison text.
QString categoryText(const QString &categoria)
{
    return categoria.isEmpty() ? u"SEM CATEGORIA"_s : categoria;
}

// Digits of a code without its leading zeros ("0007" -> "7").
QString significant(const QString &code)
{
    QString s = code;
    // size() > 1 keeps the last character, so "0000" becomes "0" rather than an empty string.
    while (s.size() > 1 && s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

} // namespace

TFormTrocaApto::TFormTrocaApto(Database &db, const QString &code, QWidget *parent)
    : TitledWindow(u"Trocar Apartamento"_s, parent), m_db(db), m_code(code)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 10, 14, 10);

    auto *top = new QHBoxLayout;
    top->addWidget(caption(u"Estadia do apartamento"_s, body()));
    top->addWidget(valueLabel(Names::fromRoom, code, body(), 20));
    top->addStretch();
    v->addLayout(top);

    v->addWidget(caption(u"Para o apartamento livre (digite o código ou use as setas)"_s, body()));
    m_list = new QListWidget(body());
    m_list->setObjectName(Names::rooms);
    m_list->setFont(fixedFont(15));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(180);
    // The filter sees each key before the list's own handling, so typed codes and Enter reach
    // eventFilter first.
    m_list->installEventFilter(this);
    v->addWidget(m_list, 1);

    m_comparacao = new QLabel(body());
    m_comparacao->setObjectName(Names::comparison);
    m_comparacao->setWordWrap(true);
    m_comparacao->setMinimumHeight(90);
    m_comparacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = m_comparacao->font();
    f.setPixelSize(14);
    m_comparacao->setFont(f);
    v->addWidget(m_comparacao);

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(Names::close, u"Retornar"_s, body(), true);
    m_confirmar = button(Names::confirm, u"Confirmar Troca"_s, body(), true);
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(m_confirmar);
    v->addLayout(buttons);
    // Enter in the list confirms (see eventFilter); on a button it presses
    // that button.
    setTabOrder(m_list, m_confirmar);
    setTabOrder(m_confirmar, retornar);

    // Retornar rejects the dialog and leaves m_movedTo empty, so movedTo() reports no transfer.
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirmar, &QPushButton::clicked, this, &TFormTrocaApto::btnConfirmarClick);
    // Every move of the current row, by arrows or by a typed code, reprices the comparison for the
    // new room.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { compare(); });
    resize(560, 480);
}

bool TFormTrocaApto::load(const QDateTime &now)
{
    // Every comparison is priced at this fixed moment for as long as the window is open; the
    // transfer itself is recorded at clock::now() when confirmed.
    m_now = now;
    return fillRooms();
}

bool TFormTrocaApto::fillRooms(const QString &keep)
{
    try {
        m_rooms = stays::freeRooms(m_db);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os apartamentos livres."_s, e, this);
        return false;
    }
    if (m_rooms.isEmpty()) {
        informar(u"Não há apartamento livre para onde trocar a estadia do apartamento %1."_s.arg(m_code), this);
        return false;
    }
    // Blocking signals keeps clear and setCurrentRow from running compare once per row change;
    // compare runs once at the end instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    // keep reselects the room chosen before a refill; when that room is no longer free, the first
    // row is chosen.
    int current = 0;
    for (int i = 0; i < m_rooms.size(); ++i) {
        const stays::FreeRoom &r = m_rooms.at(i);
        auto *item = new QListWidgetItem(
            u"%1  %2  (%3)"_s.arg(r.code, -6).arg(r.nome, -20).arg(categoryText(r.categoria)), m_list);
        item->setData(Qt::UserRole, r.code);
        if (r.code == keep)
            current = i;
    }
    m_list->setCurrentRow(current);
    compare();
    return true;
}

QString TFormTrocaApto::chosenCode() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TFormTrocaApto::compare()
{
    // Cleared first so a failed preview never leaves an older room's preview for btnConfirmarClick
    // to use.
    m_preview.reset();
    const QString to = chosenCode();
    if (to.isEmpty()) {
        m_comparacao->clear();
        return;
    }
    try {
        m_preview = stays::previewTransfer(m_db, m_code, to, m_now);
    } catch (const Refusal &e) {
        m_comparacao->setText(e.message());
        return;
    } catch (const DbError &e) {
        m_comparacao->setText(u"Não foi possível calcular a estadia.\n"_s + e.userMessage());
        return;
    }
    const stays::TransferPreview &p = *m_preview;
    // An entry made on the day of m_now shows only its time ("HH:mm"); an older one shows
    // "dd/MM/yy HH:mm".
    const QString entrada = p.entryDate == m_now.date()
        ? p.entryTime.toString(u"HH:mm"_s)
        : p.entryDate.toString(u"dd/MM/yy"_s) + u" "_s + p.entryTime.toString(u"HH:mm"_s);
    QString text = u"Até agora no %1 (%2): R$ %3\nNo %4 (%5), desde a entrada: R$ %6\n"_s
                       .arg(m_code, categoryText(p.fromCategoria), p.totalHere.text(), to,
                            categoryText(p.toCategoria), p.totalThere.text());
    if (!p.consumptionTotal.isZero())
        text += u"(o consumo de R$ %1 está nos dois totais)\n"_s.arg(p.consumptionTotal.text());
    text += u"A cobrança passa a usar a categoria do apartamento %1 desde a entrada (%2)."_s.arg(to, entrada);
    m_comparacao->setText(text);
}

bool TFormTrocaApto::seekTyped()
{
    // Pass 0 matches the typed text as a plain prefix; pass 1 strips leading zeros on both sides,
    // so typing "7" finds "0007". Row order decides between several matches, e.g. "7" also matches
    // "0071" in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_rooms.size(); ++i) {
            const QString &code = m_rooms.at(i).code;
            // First as typed ("0007"), then without leading zeros ("7").
            const bool match = pass == 0 ? code.startsWith(m_typed) : significant(code).startsWith(significant(m_typed));
            if (match) {
                m_list->setCurrentRow(i);
                return true;
            }
        }
    }
    return false;
}

bool TFormTrocaApto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked so Enter and digits from the numeric keypad count as
        // unmodified keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            btnConfirmarClick();
            return true;
        }
        const QString typed = key->text();
        if (mods == Qt::NoModifier && typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
            m_typed += typed.toUpper();
            // A code no room has: the key starts a new code.
            if (!seekTyped() && m_typed.size() > 1) {
                m_typed = typed.toUpper();
                seekTyped();
            }
            // Eating the key keeps the list's own keyboard search from moving the row as well.
            return true;
        }
        if (key->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
            // chop on an empty string does nothing; when nothing is left, the current row stays
            // where it was.
            m_typed.chop(1);
            if (!m_typed.isEmpty())
                seekTyped();
            return true;
        }
        // Any other key (the arrows) starts the typed code afresh.
        m_typed.clear();
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormTrocaApto::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // Focus goes to the list on show so typing and Enter reach the filter at once.
    m_list->setFocus(Qt::OtherFocusReason);
}

void TFormTrocaApto::btnConfirmarClick()
{
    const QString to = chosenCode();
    if (to.isEmpty())
        return;
    // Without a preview for the chosen room, the label holds the refusal or failure text; it is
    // shown to the operator, and the list is reread keeping that room.
    if (!m_preview || m_preview->to != to) {
        // The comparison says why this room cannot take the stay.
        informar(m_comparacao->text(), this);
        fillRooms(to);
        return;
    }
    // Copied so the entry moment sent is the one the operator saw, whatever later compare calls do
    // to m_preview.
    const stays::TransferPreview shown = *m_preview;
    const QDateTime entry(shown.entryDate, shown.entryTime);
    try {
        const stays::TransferResult r = stays::transferStay(m_db, m_code, to, clock::now(), entry);
        if (r.outcome != stays::TransferResult::Done) {
            informar(stays::transferRefusal(r, m_code, to), this);
            // When the refill finds no free room or cannot read them, the dialog closes as
            // rejected.
            if (!fillRooms(to))
                reject();
            return;
        }
    } catch (const Refusal &e) {
        informar(e.message(), this);
        return;
    } catch (const DbError &e) {
        // A failure whose outcome is known is reported and the dialog stays open; only an unknown
        // outcome goes to the in-doubt notice.
        if (!e.isOutcomeUnknown()) {
            informarFalha(u"A troca não foi gravada."_s, e, this);
            return;
        }
        // The notice is built from the shown entry and nota; only when it reports the transfer as
        // recorded does the dialog accept with m_movedTo set.
        const Settled s = avisarResultadoIncerto(
            m_db,
            stays::transferInDoubt(m_db, m_code, to, shown.entryDate, shown.entryTime, shown.nota), this);
        if (s.recorded) {
            m_movedTo = to;
            accept();
        }
        return;
    }
    // m_movedTo is set before accept so the caller can read the target room through movedTo().
    m_movedTo = to;
    informar(u"Estadia transferida do apartamento %1 para o %2."_s.arg(m_code, to), this);
    accept();
}

} // namespace vellamar::gui
