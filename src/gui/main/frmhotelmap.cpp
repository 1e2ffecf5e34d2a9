/*
 * Shows the rooms against reservations::Days days from m_start and lets the operator reserve a
 * room for the selected range or cancel the reservation on the selected day. The window loads the
 * rooms and the reservation spans for those days, hands HotelMapGrid pointers to both vectors, and
 * reloads the spans after each move, reservation or cancellation. The grid's selection (a room row
 * and a date range) drives reserving and cancelling, while the database call does the booking
 * itself. A ReservationWatch reports changes made on other workstations, and the map reloads them
 * and keeps the selection.
 */
#include "gui/main/frmhotelmap.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/main/reservationwatch.h"
#include "gui/app/prompts.h"
#include "gui/main/hotelmapgrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
// Picks the text meant for the operator: DbError's userMessage, Refusal's message, and otherwise
// the exception's what() read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->userMessage();
    if (const auto *r = dynamic_cast<const Refusal *>(&e))
        return r->message();
    return QString::fromUtf8(e.what());
}

QString selectFirstText()
{
    return u"Selecione um quarto e um dia no mapa."_s;
}
} // namespace

// The today parameter fixes which day "Hoje" returns to and where the map first opens; it defaults
// to clock::today().
TFrmHotelMap::TFrmHotelMap(Database &db, QWidget *parent, QDate today)
    : TitledWindow(u"Controle de Reserva Pousada"_s, parent), m_db(db), m_today(today)
{
    setObjectName(Names::window);
    resize(1024, 750);

    auto *bar = new QHBoxLayout;
    auto *dateCaption = new QLabel(u"A partir da\ndata"_s);
    dateCaption->setObjectName(Names::dateCaption);
    m_dtStart = new QDateEdit(today);
    m_dtStart->setObjectName(Names::startDate);
    m_dtStart->setCalendarPopup(true);
    m_dtStart->setDisplayFormat(u"dd/MM/yyyy"_s);
    dateCaption->setBuddy(m_dtStart);
    // Makes a bar button, connects it to a member slot or a lambda, and appends it in call order;
    // autoDefault is off so that focusing a button does not make it the dialog's default.
    auto button = [this, bar](const QString &name, const QString &caption, auto slot) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    bar->addWidget(dateCaption);
    bar->addWidget(m_dtStart);
    // Both arrows move the map by one full span of reservations::Days, counted from m_start rather
    // than from the date edit.
    button(Names::previousDays, u"<< 15 dias"_s, [this] { moveDays(-reservations::Days); });
    button(Names::today, u"Hoje"_s, [this] { goToday(); });
    button(Names::nextDays, u"15 dias >>"_s, [this] { moveDays(reservations::Days); });
    button(Names::reserve, u"Reservar Quarto"_s, &TFrmHotelMap::reserveRoom);
    button(Names::cancelReservation, u"Cancelar Reserva"_s, &TFrmHotelMap::cancelReservation);
    button(Names::refresh, u"Atualizar"_s, &TFrmHotelMap::refreshMap);
    bar->addStretch();
    // With an icon and no text, this button rejects the dialog, which is how the window closes.
    QPushButton *close = button(Names::close, QString(), &QDialog::reject);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setToolTip(u"Fechar"_s);

    m_grid = new HotelMapGrid;
    m_grid->setObjectName(Names::map);
    connect(m_grid, &HotelMapGrid::cellClicked, this, &TFrmHotelMap::onCellClicked);
    // The grid can also ask for a reservation itself, and that request goes through the same
    // checks as the button.
    connect(m_grid, &HotelMapGrid::reserveRequested, this, &TFrmHotelMap::reserveRoom);

    auto *lay = new QVBoxLayout(body());
    lay->addLayout(bar);
    lay->addWidget(m_grid, 1);

    m_start = today;
    // On a load failure the window still opens: the grid gets the vectors as they stand, empty or
    // half filled, and the error is shown.
    try {
        m_rooms = reservations::loadRooms(m_db);
        // The range is inclusive, so 1 March with 15 days loads 1 to 15 March.
        m_spans = reservations::loadSpans(m_db, m_start, m_start.addDays(reservations::Days - 1));
    } catch (const std::exception &e) {
        informar(u"Erro ao iniciar: "_s + errorText(e), this);
    }
    m_grid->setData(&m_rooms, &m_spans, m_start, reservations::Days);

    // Reservations made or cancelled on other workstations reach the map through this signal.
    m_watch = new ReservationWatch(m_db, this);
    connect(m_watch, &ReservationWatch::changed, this, &TFrmHotelMap::reservationsChangedElsewhere);
    m_grid->setFocus(Qt::OtherFocusReason);
    // With the grid as focus proxy, focusing the window sends the keyboard to the map.
    setFocusProxy(m_grid);
}

TFrmHotelMap::~TFrmHotelMap() = default;

bool TFrmHotelMap::selectCell(const QString &code, const QDate &day, bool extend)
{
    // Columns are 1-based: a day equal to m_start gives 1 and the last shown day gives Days; a day
    // outside the map fails the range test for every room, so the call returns false.
    const qint64 col = m_start.daysTo(day) + 1;
    for (int i = 0; i < m_rooms.size(); ++i) {
        // Codes are compared after trimming both sides, and the first room that matches wins.
        if (m_rooms[i].code.trimmed() == code.trimmed() && col >= 1 && col <= reservations::Days) {
            m_grid->select(i, int(col), extend);
            return true;
        }
    }
    return false;
}

// May throw; each caller catches. Only the spans are reloaded, for the same days, and the grid is
// told with dataChanged, so this method leaves the selection as it is.
void TFrmHotelMap::LoadReservations()
{
    m_spans = reservations::loadSpans(m_db, m_start, m_start.addDays(reservations::Days - 1));
    m_grid->dataChanged();
}

void TFrmHotelMap::onCellClicked(int room, int column)
{
    // The column maps back to a day as m_start plus column minus 1; a cell with no reservation
    // shows nothing.
    const ResSpan *s = reservations::findSpan(m_spans, m_rooms.at(room).roomId, m_start.addDays(column - 1));
    if (!s)
        return;
    QString text = u"Hóspede: %1\r\nPeríodo: %2 a %3"_s.arg(
        s->guestName.isEmpty() ? u"(sem nome informado)"_s : s->guestName, reservations::dayMonth(s->dateFrom),
        reservations::dayMonth(s->dateTo));
    informar(text, this);
}

void TFrmHotelMap::reserveRoom()
{
    const int room = m_grid->selRoom();
    if (room < 0) {
        informar(selectFirstText(), this);
        return;
    }
    const int roomId = m_rooms.at(room).roomId;
    const QDate from = m_grid->rangeFrom(), to = m_grid->rangeTo();
    // Each day of the selected range is checked against the spans in memory before the guest's
    // name is asked for. For a range of 3 to 5 with a reservation on the 4th, the operator is told
    // at once and no prompt appears.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (reservations::findSpan(m_spans, roomId, d)) {
            informar(reservations::dayTakenText(), this);
            return;
        }
    }
    bool ok = false;
    const QString guest = Prompts::input(u"Reserva"_s, u"Nome do hóspede:"_s, QString(), &ok, this);
    // A cancelled prompt or an empty name leaves everything unchanged.
    if (!ok || guest.isEmpty())
        return;
    try {
        reservations::reserve(m_db, roomId, guest, from, to);
    } catch (const Refusal &r) {
        // Another workstation took a day meanwhile: show what it did.
        try {
            // A failed reload is ignored so that the refusal's message is still shown.
            LoadReservations();
        } catch (const DbError &) {
        }
        informar(r.message(), this);
        return;
    } catch (const std::exception &e) {
        informar(u"Erro ao reservar: "_s + errorText(e), this);
        return;
    }
    try {
        LoadReservations();
    } catch (const std::exception &e) {
        informar(u"Erro ao reservar: "_s + errorText(e), this);
    }
}

void TFrmHotelMap::cancelReservation()
{
    const int room = m_grid->selRoom();
    if (room < 0) {
        informar(selectFirstText(), this);
        return;
    }
    // The reservation that covers the selected day of the selected room, wherever that reservation
    // starts.
    const ResSpan *s = reservations::findSpan(m_spans, m_rooms.at(room).roomId, m_grid->selDate());
    if (!s) {
        informar(u"Não há reserva para esse dia."_s, this);
        return;
    }
    // The id is copied before the modal question because the watch may reload m_spans while the
    // question is open, and s points into that vector.
    const int resId = s->resId;
    if (!perguntar(u"Cancelar a reserva deste dia?"_s, this))
        return;
    try {
        reservations::cancel(m_db, resId);
        LoadReservations();
    } catch (const std::exception &e) {
        informar(u"Erro ao cancelar: "_s + errorText(e), this);
    }
}

// Used each time the first shown day changes; the date edit is updated only when it differs.
void TFrmHotelMap::showAt(const QDate &first)
{
    m_start = first;
    if (m_dtStart->date() != first)
        m_dtStart->setDate(first);
    try {
        m_spans = reservations::loadSpans(m_db, m_start, m_start.addDays(reservations::Days - 1));
    } catch (const std::exception &e) {
        // On failure the spans are emptied so the map does not show reservations that belong to
        // other days.
        m_spans.clear();
        informar(u"Erro ao iniciar: "_s + errorText(e), this);
    }
    m_grid->setData(&m_rooms, &m_spans, m_start, reservations::Days);
    // The selection is cleared because the same cells now stand for other days.
    m_grid->clearSelection();
}

void TFrmHotelMap::refreshMap()
{
    // If the rooms cannot be read, the previous list is kept and the spans are still reloaded.
    try {
        m_rooms = reservations::loadRooms(m_db);
    } catch (const std::exception &e) {
        informar(u"Erro ao iniciar: "_s + errorText(e), this);
    }
    // Uses the date edit's value, so a date typed there takes effect on "Atualizar".
    showAt(m_dtStart->date());
}

void TFrmHotelMap::moveDays(int days)
{
    showAt(m_start.addDays(days));
}

void TFrmHotelMap::goToday()
{
    showAt(m_today);
}

// The selected room is kept by its roomId and the range by its dates rather than by row, since
// reloading the rooms can change which row holds which room.
void TFrmHotelMap::reservationsChangedElsewhere()
{
    const int room = m_grid->selRoom();
    const int roomId = room >= 0 ? m_rooms.at(room).roomId : 0;
    const QDate from = m_grid->rangeFrom(), to = m_grid->rangeTo();
    try {
        m_rooms = reservations::loadRooms(m_db);
        LoadReservations();
    } catch (const DbError &) {
        return; // the board reports a lost connection; the map keeps what it shows
    }
    if (room >= 0)
        m_grid->reselect(roomId, from, to);
}

} // namespace vellamar::gui
