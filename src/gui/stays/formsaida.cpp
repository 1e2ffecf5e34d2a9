/*
 * Checks out a room. load reads the stay's account view for a given time and fills the dates,
 * periods, charge lines and agreement fee; refreshConsumption then lists the consumption lines and
 * the totals. From here the operator adds products with TFormInsItens2, deletes lines with the
 * Ação icon or Delete, prints the coupon, moves the stay with TFormTrocaApto, or goes on to
 * payment in TFormFecharConta. Printing and payment first run settleNote, which stores the control
 * number and updates the account record both steps use. stayKey ties each write to the stay shown,
 * and a StayGone refusal closes the window.
 */
#include "gui/stays/formsaida.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/text.h"
#include "gui/app/prompts.h"
#include "gui/stays/formfecharconta.h"
#include "gui/stays/forminsitens2.h"
#include "gui/stays/formtrocaapto.h"
#include "gui/stays/staywidgets.h"
#include "report/output.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// The grid's fourth column, painted by ActionDelegate. A click on its cell, or Delete on the line,
// removes that line.
constexpr int ActionColumn = 3;

// The delete icon of the "Ação" column: a red disc with a white cross.
QPixmap deleteIcon()
{
    // 18 by 18 on a transparent fill, so only the disc and the cross cover the cell.
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 16, 16);
    p.setPen(QPen(Qt::white, 2.2));
    p.drawLine(6, 6, 12, 12);
    p.drawLine(12, 6, 6, 12);
    return pm;
}

// Draws the cell as usual, then the delete icon centred in it.
class ActionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Built on the first paint and shared by every cell of the column after that.
        static const QPixmap icon = deleteIcon();
        const QRect r = option.rect;
        // Centres the 18-pixel icon one pixel right and down. For a 50 by 24 cell at the origin,
        // the centre is (24, 11), so the icon is drawn at (16, 3).
        painter->drawPixmap(r.center().x() - icon.width() / 2 + 1, r.center().y() - icon.height() / 2 + 1, icon);
    }
};

QLabel *rightLabel(const QString &name, QWidget *parent, int px = 16)
{
    // Created empty; load or refreshConsumption fills it.
    auto *l = valueLabel(name, QString(), parent, px);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TFormSaida::TFormSaida(Database &db, const QString &code, const QString &nome, QWidget *parent)
    : TitledWindow(u"Finalizar / Conferir Quarto"_s, parent), m_db(db), m_code(code), m_nome(nome)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(14, 8, 14, 10);

    auto *top = new QGridLayout;
    top->addWidget(caption(u"Apartamento"_s, body()), 0, 0);
    top->addWidget(valueLabel(Names::roomCode, code, body(), 20), 0, 1);
    top->addWidget(valueLabel(Names::roomName, nome, body(), 14), 0, 2, 1, 3);
    top->addWidget(caption(u"Entrada"_s, body()), 1, 0);
    m_entrada = valueLabel(Names::entryDate, QString(), body());
    top->addWidget(m_entrada, 1, 1);
    top->addWidget(caption(u"Hora"_s, body()), 1, 2);
    m_horaEntrada = valueLabel(Names::entryTime, QString(), body());
    top->addWidget(m_horaEntrada, 1, 3);
    top->addWidget(caption(u"Saida"_s, body()), 2, 0);
    m_saida = valueLabel(Names::exitDate, QString(), body());
    top->addWidget(m_saida, 2, 1);
    top->addWidget(caption(u"Hora"_s, body()), 2, 2);
    m_horaSaida = valueLabel(Names::exitTime, QString(), body());
    top->addWidget(m_horaSaida, 2, 3);
    top->addWidget(caption(u"Hóspede / Placa"_s, body()), 3, 0);
    // This label is not kept as a member; load finds it again by its object name.
    top->addWidget(valueLabel(Names::guestOrPlate, QString(), body()), 3, 1, 1, 4);
    v->addLayout(top);

    auto *periods = new QHBoxLayout;
    auto *perm = new QVBoxLayout;
    perm->addWidget(caption(u"Permanência"_s, body()));
    m_permanencia = valueLabel(Names::stay, QString(), body(), 20);
    perm->addWidget(m_permanencia);
    m_duracao = valueLabel(Names::duration, QString(), body(), 13);
    perm->addWidget(m_duracao);
    periods->addLayout(perm);
    auto *min = new QVBoxLayout;
    min->addWidget(caption(u"Minima "_s, body()));
    m_minima = valueLabel(Names::minimum, QString(), body(), 20);
    min->addWidget(m_minima);
    min->addStretch();
    periods->addLayout(min);
    auto *cob = new QVBoxLayout;
    cob->addWidget(caption(u"Cobrar"_s, body()));
    m_cobrar = valueLabel(Names::charged, QString(), body(), 20);
    cob->addWidget(m_cobrar);
    cob->addStretch();
    periods->addLayout(cob);
    periods->addStretch();
    v->addLayout(periods);

    m_estadia = valueLabel(Names::stayLine, QString(), body(), 14, false);
    m_estadia->setFont(fixedFont(14));
    m_excedente = valueLabel(Names::extraLine, QString(), body(), 14, false);
    m_excedente->setFont(fixedFont(14));
    m_taxa = valueLabel(Names::agreementFeeLine, QString(), body(), 14, false);
    m_taxa->setFont(fixedFont(14));
    // Hidden until load finds a non-zero agreement fee.
    m_taxa->setVisible(false);
    v->addWidget(m_estadia);
    v->addWidget(m_excedente);
    v->addWidget(m_taxa);

    auto *consumoRow = new QHBoxLayout;
    consumoRow->addWidget(caption(u"Consumo"_s, body()));
    consumoRow->addStretch();
    auto *incluir = button(Names::addProduct, u"F3-Incluir Produto"_s, body(), false);
    incluir->setShortcut(QKeySequence(Qt::Key_F3)); // the key its caption promises
    consumoRow->addWidget(incluir);
    v->addLayout(consumoRow);

    m_grid = new QTableWidget(0, 4, body());
    m_grid->setObjectName(Names::consumptionGrid);
    m_grid->setHorizontalHeaderLabels({u"NOME"_s, u"QUANT"_s, u"VALOR"_s, u"Ação"_s});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setColumnWidth(ActionColumn, 50);
    // The delegate is parented to the grid, so the grid owns it.
    m_grid->setItemDelegateForColumn(ActionColumn, new ActionDelegate(m_grid));
    m_grid->setMinimumHeight(160);
    // Tab and Shift+Tab leave the grid (the arrows move between its lines),
    // and Delete removes the current line as the "Ação" icon does.
    m_grid->setTabKeyNavigation(false);
    m_grid->installEventFilter(this);
    v->addWidget(m_grid, 1);

    auto *totals = new QGridLayout;
    totals->addWidget(caption(u"Total Consumo"_s, body()), 0, 0);
    m_totalConsumo = rightLabel(Names::consumptionTotal, body());
    totals->addWidget(m_totalConsumo, 0, 1);
    totals->addWidget(caption(u"Total Geral"_s, body()), 1, 0);
    m_totalGeral = rightLabel(Names::grandTotal, body(), 20);
    totals->addWidget(m_totalGeral, 1, 1);
    v->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    auto *retornar = button(Names::close, u"Retornar sem Check-out"_s, body(), true);
    auto *imprimir = button(Names::printCoupon, u"Imprimir Cupom"_s, body(), true);
    auto *checkout = button(Names::checkOut, u"Check-out / Pagamento"_s, body(), true);
    // Moving the stay to another room, also by its key.
    auto *trocar = button(Names::transfer, u"F6-Trocar Apartamento"_s, body(), true);
    trocar->setShortcut(QKeySequence(Qt::Key_F6));
    auto *refresh = button(Names::refresh, QString(), body(), false);
    // Hidden, so the operator never sees it, but its click still runs refreshConsumption.
    refresh->hide();
    buttons->addWidget(retornar);
    buttons->addStretch();
    buttons->addWidget(trocar);
    buttons->addWidget(imprimir);
    buttons->addWidget(checkout);
    v->addLayout(buttons);

    // From the lines, Tab goes first to the way out of the stay.
    setTabOrder(m_grid, checkout);
    setTabOrder(checkout, imprimir);
    setTabOrder(imprimir, trocar);
    setTabOrder(trocar, retornar);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimir, &QPushButton::clicked, this, &TFormSaida::printCoupon);
    connect(checkout, &QPushButton::clicked, this, &TFormSaida::checkOut);
    connect(refresh, &QPushButton::clicked, this, &TFormSaida::refreshConsumption);
    connect(incluir, &QPushButton::clicked, this, &TFormSaida::addProduct);
    connect(trocar, &QPushButton::clicked, this, &TFormSaida::btnTrocarAptoClick);
    // Any click on a line's Ação cell asks to delete that line; deleteLineOnActionCell ignores
    // clicks on other columns.
    connect(m_grid, &QTableWidget::cellClicked, this, &TFormSaida::deleteLineOnActionCell);
    resize(700, 720);
}

bool TFormSaida::load(const QDateTime &now)
{
    try {
        // now is the exit moment the charge is worked out for.
        m_view = stays::loadCheckOut(m_db, m_code, m_nome, now);
    } catch (const Refusal &e) {
        informar(e.message(), this);
        // On false nothing is filled in, and the reason has already been told.
        return false;
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível abrir a conta do apartamento."_s, e, this);
        return false;
    }
    // m_nota starts as the view's note and may change in settleNote. stayKey and the payment
    // window use m_nota, not m_view.nota.
    m_nota = m_view.nota;
    const stays::StayCharge &c = m_view.charge;
    m_entrada->setText(m_view.entryDateText);
    m_horaEntrada->setText(m_view.entryTimeText);
    m_saida->setText(m_view.exitDateText);
    m_horaSaida->setText(m_view.exitTimeText);
    findChild<QLabel *>(Names::guestOrPlate)->setText(m_view.hospede);
    m_permanencia->setText(c.chargedText);
    m_duracao->setText(c.duration);
    m_minima->setText(c.minimumText);
    m_cobrar->setText(c.additionalText);
    m_estadia->setText(c.stayLine);
    m_excedente->setText(c.excessLine);
    m_taxa->setText(stays::agreementFeeLine(m_view.taxaConvenio));
    // A zero fee keeps the fee line hidden.
    m_taxa->setVisible(!m_view.taxaConvenio.isZero());
    refreshConsumption();
    return true;
}

stays::StayKey TFormSaida::stayKey() const
{
    // Because the key is built from m_nota, after settleNote it carries the settled note.
    return stays::StayKey{m_code, m_view.entryDate, m_view.entryTime, m_nota};
}

Money TFormSaida::total() const
{
    // Uses the last consumption read, so the total follows refreshConsumption.
    return stays::grandTotal(m_view.charge.stayTotal, m_consumption.total, m_view.taxaConvenio);
}

void TFormSaida::refreshConsumption()
{
    try {
        m_consumption = stays::loadConsumption(m_db, m_code);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o consumo."_s, e, this);
        // After a failed read the grid and totals keep what they showed before.
        return;
    }
    const ResultSet &rs = m_consumption.lines;
    m_grid->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *nome = new QTableWidgetItem(rs.text(r, u"NOME"_s));
        // The line's ID is stored on the name cell; excluirLinha reads it from column 0 to delete
        // the line.
        nome->setData(Qt::UserRole, rs.integer(r, u"ID"_s));
        auto *quant = new QTableWidgetItem(quantityText(rs.number(r, u"QUANT"_s)));
        quant->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *valor = new QTableWidgetItem(money(rs.number(r, u"VALOR"_s)));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, nome);
        m_grid->setItem(r, 1, quant);
        m_grid->setItem(r, 2, valor);
        // An empty item, so the Ação cell exists to be clicked and to have its icon painted over
        // it.
        m_grid->setItem(r, ActionColumn, new QTableWidgetItem());
    }
    m_totalConsumo->setText(m_consumption.total.text());
    m_totalGeral->setText(total().text());
}

void TFormSaida::deleteLineOnActionCell(int row, int column)
{
    if (column != ActionColumn)
        return;
    excluirLinha(row);
}

bool TFormSaida::eventFilter(QObject *watched, QEvent *event)
{
    // Only the keypad modifier is allowed, so the numeric keypad's Delete works while Shift+Delete
    // or Ctrl+Delete pass on.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && !(static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::KeypadModifier)) {
        excluirLinha(m_grid->currentRow());
        return true;
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormSaida::excluirLinha(int row)
{
    // Guards against the -1 that currentRow gives on an empty grid.
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const QTableWidgetItem *item = m_grid->item(row, 0);
    if (!item)
        return;
    if (!perguntarAntesDeExcluir(u"Deseja excluir este registro?"_s, this))
        return;
    try {
        stays::deleteConsumptionLine(m_db, stayKey(), item->data(Qt::UserRole).toInt());
    } catch (const stays::StayGone &e) {
        // The stay left this room on another workstation: this account is
        // not the room's any more; the board shows the room as it is.
        informar(e.message(), this);
        reject();
        return;
    } catch (const DbError &e) {
        // Even after a failed delete the list is read again, so it shows what the database holds.
        informarFalha(u"O item não foi excluído."_s, e, this);
    }
    // Row clamping example: deleting row 4 of five lines leaves four, so row 3 becomes current.
    // Deleting row 1 keeps row 1 current, which is now the next line.
    refreshConsumption();
    // The line that took its place is the current one: Delete again goes on.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(qMin(row, m_grid->rowCount() - 1), 0);
}

void TFormSaida::addProduct()
{
    {
        // The entry window lives only in this block, so it is destroyed before the list is read
        // again.
        TFormInsItens2 entry(m_db, stayKey(), this);
        Prompts::execWindow(&entry);
        // The stay left the room, so this window closes as rejected without reading the list
        // again.
        if (entry.stayGone()) {
            reject();
            return;
        }
    }
    // The list is read again even when the entry window was cancelled.
    refreshConsumption();
}

bool TFormSaida::settleNote()
{
    try {
        // settleNote returns the note to use. On a Refusal or a failure, m_nota and the record
        // stay as they were.
        m_nota = stays::settleNote(m_db, m_code, m_nota);
    } catch (const Refusal &e) {
        informar(e.message(), this);
        return false;
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível gravar o número de controle."_s, e, this);
        return false;
    }
    // Writing the total and note into the record makes the coupon and the payment window carry the
    // same values the screen shows.
    m_view.record.total = total();
    m_view.record.nota = m_nota;
    return true;
}

report::DataSources TFormSaida::couponData(const ResultSet &empresa) const
{
    // Uses the same three source names as the payment window's coupon.
    return {report::DataTable::fromResultSet(u"frxDBConta"_s, m_view.record.toResultSet()),
            report::DataTable::fromResultSet(u"frxDBConsumo"_s, m_consumption.lines),
            report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
}

void TFormSaida::printCoupon()
{
    // The note is settled first, so the coupon carries the note just stored.
    if (!settleNote())
        return;
    report::DataSources data;
    report::OutputSettings settings;
    try {
        const ResultSet empresa = companyRow(m_db);
        settings = report::outputSettings(empresa);
        data = couponData(empresa);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível preparar o cupom."_s, e, this);
        return;
    }
    QString error;
    // putOutRoll's error text is shown as it is.
    if (!report::putOutRoll(settings, u"CheckOutCupom_receipt_80mm.fr3"_s, u"CheckOutCupom_receipt_58mm.fr3"_s,
                            data, this, &error))
        informar(error, this);
}

void TFormSaida::checkOut()
{
    if (!settleNote())
        return;
    const QString stay = stays::stayText(m_view.entryTime, m_view.exitTime);
    {
        // pay receives total() and a pointer to m_view.record, which it fills with the payment. It
        // lives only in this block.
        TFormFecharConta pay(m_db, m_code, m_nome, stay, stays::noteText(m_nota), total(), &m_view.record,
                             this, m_consumption.total);
        pay.setStay(stayKey());
        Prompts::execWindow(&pay);
    }
    // This window accepts once the payment window closes, whichever way it closed.
    accept();
}

void TFormSaida::btnTrocarAptoClick()
{
    bool moved = false;
    {
        TFormTrocaApto troca(m_db, m_code, this);
        // When load fails the move window never opens and nothing changes here.
        if (!troca.load())
            return;
        // Only an accepted move closes this window; a cancelled one keeps it open on the same
        // stay.
        moved = Prompts::execWindow(&troca) == QDialog::Accepted;
    }
    // The stay lives in another room now: this account is not this room's
    // any more. The board is refreshed by the window's opener.
    if (moved)
        accept();
}

} // namespace vellamar::gui
