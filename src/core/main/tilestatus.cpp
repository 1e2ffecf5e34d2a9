#include "core/main/tilestatus.h"

#include "core/app/logon.h"
#include "core/app/text.h"
#include "core/stays/staycharge.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar {

namespace {

// A moment as the wall clock shows it, to whole seconds: the stay is billed
// by what the clock on the wall said, whatever the offset did in between.
QDateTime wall(const QDate &d, const QTime &t)
{
    return QDateTime(d, QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

QDateTime wall(const QDateTime &moment)
{
    return wall(moment.date(), moment.time());
}

QString shortMoment(const QDateTime &m)
{
    return m.toString(u"dd/MM/yy HH:mm"_s);
}

} // namespace

BillingSettings billingSettings(const QVariant &tipotaxa, const QVariant &toleranca)
{
    BillingSettings b;
    b.period = TLogon::periodoDe(ResultSet({u"TIPOTAXA"_s}, QVector<QVector<QVariant>>{QVector<QVariant>{tipotaxa}}));
    b.toleranceMinutes = stays::toleranceMinutes(variantInt(toleranca));
    return b;
}

QString elapsedText(qint64 minutes)
{
    if (minutes < 0)
        minutes = 0;
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

qint64 wallMinutes(const QDateTime &from, const QDateTime &to)
{
    const qint64 s = wall(from).secsTo(wall(to));
    return s > 0 ? s / 60 : 0;
}

TileTexts tileTexts(const BoardRoom &room, const BillingSettings &billing, const QDateTime &now)
{
    TileTexts out;
    const int picture = statePicture(room.bloqueado);
    const QString code4 = FormataCodigo(room.codigo);
    out.accessibleName = u"Quarto "_s + code4 + u' ' + statePictureWord(picture);
    const QString guest = trimCtl(room.hospede);

    if (picture == PicOcupado) {
        QStringList lines{u"Quarto "_s + code4 + u" — OCUPADO"_s};
        QStringList facts{u"Ocupado"_s};
        if (!room.entryDate.isValid() || !room.entryTime.isValid()) {
            out.time = u"--:--"_s;
            lines << u"Entrada não registrada"_s;
            facts << u"entrada não registrada"_s;
        } else {
            const QDateTime entry = wall(room.entryDate, room.entryTime);
            const QDateTime exit = qMax(entry, wall(now));
            out.time = elapsedText(wallMinutes(entry, exit));
            stays::StayChargeInput in;
            in.entry = entry;
            in.exit = exit;
            in.period = billing.period;
            in.toleranceMinutes = billing.toleranceMinutes;
            in.valor = room.valor;
            in.adicional = room.adicional;
            const stays::StayCharge c = stays::computeStayCharge(in);
            out.charged = true;
            out.amountDue = c.stayTotal;
            const QString amount = u"R$ "_s + money(c.stayTotal);
            const QString periods = c.daily ? QString::number(c.charged) + u" diária(s)"_s
                                            : c.chargedText + u" hora(s)"_s;
            lines << u"Entrada: "_s + shortMoment(entry) << u"Permanência: "_s + out.time
                  << u"Valor até agora: "_s + amount + u" ("_s + periods + u')';
            facts << u"há "_s + out.time << u"entrada "_s + shortMoment(entry) << u"valor até agora "_s + amount;
        }
        if (room.nota != 0) {
            lines << u"Nota: "_s + fourDigits(room.nota);
            facts << u"nota "_s + fourDigits(room.nota);
        }
        if (!guest.isEmpty()) {
            lines << u"Hóspede/placa: "_s + guest;
            facts << u"hóspede/placa "_s + guest;
        }
        out.toolTip = lines.join(u'\n');
        out.accessibleDescription = facts.join(u"; "_s);
    } else if (picture == PicLimpeza && room.limpezaDesde.isValid()) {
        out.time = elapsedText(wallMinutes(room.limpezaDesde, now));
        out.toolTip = u"Quarto "_s + code4 + u" — LIMPEZA\nAguardando limpeza há "_s + out.time
            + u"\nDesde: "_s + shortMoment(wall(room.limpezaDesde));
        out.accessibleDescription = u"Aguardando limpeza há "_s + out.time + u"; desde "_s
            + shortMoment(wall(room.limpezaDesde));
    }
    return out;
}

} // namespace vellamar
