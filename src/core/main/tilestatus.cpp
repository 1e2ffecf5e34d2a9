/*
 * Turns a board row and the moment now into a tile's elapsed time, tooltip and accessible texts.
 * An occupied room's charge comes from stays::stayAmounts, fed with the entry as start and now as
 * exit. Moments are first turned into wall-clock values, so the minutes and the charge ignore
 * offset changes. Small hand-written formatters build the dd/MM/yy HH:mm and hours:minutes
 * strings. Only occupied rooms, and rooms waiting for cleaning with a known start, get a time and
 * tooltip; every room gets an accessible name.
 */
#include "core/main/tilestatus.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stays/staycharge.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// A moment as the wall clock shows it, to whole seconds: the stay is billed
// by what the clock on the wall said, whatever the offset did in between.
QDateTime wall(const QDate &d, const QTime &t)
{
    // Milliseconds are dropped and the value is labelled UTC, so secsTo counts the clock's face:
    // 22:00 to 23:00 is 3600 seconds even across an offset change.
    return QDateTime(d, QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

QDateTime wall(const QDateTime &moment)
{
    return wall(moment.date(), moment.time());
}

// The board formats a thousand of these at a time: digits are appended by
// hand rather than through the locale's formatter.
void twoDigits(QString &out, int n)
{
    // Only the last two digits are written: 7 gives "07" and 125 gives "25"; elapsedText handles
    // 100 hours and more itself.
    out += QChar(u'0' + (n / 10) % 10);
    out += QChar(u'0' + n % 10);
}

// "dd/MM/yy HH:mm"
void appendMoment(QString &out, const QDate &d, const QTime &t)
{
    twoDigits(out, d.day());
    out += u'/';
    twoDigits(out, d.month());
    out += u'/';
    twoDigits(out, d.year() % 100);
    out += u' ';
    twoDigits(out, t.hour());
    out += u':';
    twoDigits(out, t.minute());
}

QString shortMoment(const QDateTime &m)
{
    QString s;
    s.reserve(14);
    appendMoment(s, m.date(), m.time());
    return s;
}

} // namespace

QString elapsedText(qint64 minutes)
{
    if (minutes < 0)
        minutes = 0;
    const qint64 hours = minutes / 60;
    QString s;
    s.reserve(6);
    // Below 100 hours the hours are padded to two digits: 59 minutes gives "00:59".
    if (hours >= 100)
        s = QString::number(hours);
    else
        twoDigits(s, int(hours));
    s += u':';
    twoDigits(s, int(minutes % 60));
    return s;
}

qint64 wallMinutes(const QDateTime &from, const QDateTime &to)
{
    const qint64 s = wall(from).secsTo(wall(to));
    // Partial minutes are cut off: 119 seconds count as 1 minute.
    return s > 0 ? s / 60 : 0;
}

TileTexts tileTexts(const BoardRoom &room, const stays::BillingRules &billing, const QDateTime &now)
{
    TileTexts out;
    const int picture = statePicture(room.bloqueado);
    const QString code4 = FormataCodigo(room.codigo);
    out.accessibleName = u"Quarto "_s + code4 + u' ' + statePictureWord(picture);

    if (picture == PicOcupado) {
        QString tip = u"Quarto "_s + code4 + u" — OCUPADO"_s;
        QString facts = u"Ocupado"_s;
        tip.reserve(160);
        facts.reserve(120);
        // Without an entry moment no charge is computed and charged stays false, so the house
        // glance adds nothing from this tile's texts.
        if (!room.entryDate.isValid() || !room.entryTime.isValid()) {
            out.time = u"--:--"_s;
            tip += u"\nEntrada não registrada"_s;
            facts += u"; entrada não registrada"_s;
        } else {
            const QDateTime entry = wall(room.entryDate, room.entryTime);
            // When now reads earlier than the entry, the exit is the entry itself, giving a stay
            // of zero minutes rather than a negative one.
            const QDateTime exit = qMax(entry, wall(now));
            out.time = elapsedText(entry.secsTo(exit) / 60);
            stays::StayChargeInput in;
            in.entry = entry;
            in.exit = exit;
            in.rules = billing;
            in.valor = room.valor;
            in.adicional = room.adicional;
            in.pernoite = room.pernoite;
            const stays::StayAmounts c = stays::stayAmounts(in);
            out.charged = true;
            out.amountDue = c.stayTotal;
            const QString amount = u"R$ "_s + c.stayTotal.text();
            QString moment;
            moment.reserve(14);
            appendMoment(moment, room.entryDate, room.entryTime);
            // The parenthesis names the unit billed: the number of days for a daily charge, the
            // word for an overnight one, and otherwise the hours padded to two digits, so 3 gives
            // "03 hora(s)".
            tip += u"\nEntrada: "_s + moment + u"\nPermanência: "_s + out.time + u"\nValor até agora: "_s + amount
                + u" ("_s + (c.daily      ? QString::number(c.charged) + u" diária(s))"_s
                   : c.overnight ? u"pernoite)"_s
                                 : (c.charged < 10 ? u"0"_s : QString()) + QString::number(c.charged)
                                       + u" hora(s))"_s);
            facts += u"; há "_s + out.time + u"; entrada "_s + moment + u"; valor até agora "_s + amount;
        }
        if (!room.agreementFee.isZero()) {
            const QString fee = u"R$ "_s + room.agreementFee.text();
            tip += u"\nTaxa do convênio: "_s + fee;
            facts += u"; taxa do convênio "_s + fee;
        }
        // A note number of 0 means there is none, and it is left out.
        if (room.nota != 0) {
            const QString nota = fourDigits(room.nota);
            tip += u"\nNota: "_s + nota;
            facts += u"; nota "_s + nota;
        }
        const QString guest = trimCtl(room.hospede);
        if (!guest.isEmpty()) {
            tip += u"\nHóspede/placa: "_s + guest;
            facts += u"; hóspede/placa "_s + guest;
        }
        out.toolTip = tip;
        out.accessibleDescription = facts;
    } else if (picture == PicLimpeza && room.limpezaDesde.isValid()) {
        out.time = elapsedText(wallMinutes(room.limpezaDesde, now));
        const QString since = shortMoment(wall(room.limpezaDesde));
        out.toolTip = u"Quarto "_s + code4 + u" — LIMPEZA\nAguardando limpeza há "_s + out.time + u"\nDesde: "_s + since;
        out.accessibleDescription = u"Aguardando limpeza há "_s + out.time + u"; desde "_s + since;
    }
    return out;
}

} // namespace vellamar
