/*
 * Paints the program's pictures with QPainter: state badges for the board, the logo, the bell and
 * the ribbon icons. stateColor turns a state picture code into a base colour. statePixmap uses
 * that colour for a gradient badge, adds an icon from one of the private draw helpers and the
 * state's word, and keeps one pixmap per code. logoPixmap, bellPixmap and ribbonIcon paint a new
 * pixmap on every call, sized by their argument or fixed at 32 px.
 */
#include "gui/main/artwork.h"

#include "core/main/board.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

// Any code other than the three named states, the free room included, gets the green.
QColor stateColor(int picture)
{
    switch (picture) {
    case PicOcupado: return QColor(0xc6, 0x28, 0x28);    // red
    case PicLimpeza: return QColor(0xff, 0xd5, 0x80);    // light amber
    case PicManutencao: return QColor(0x5d, 0x40, 0x37); // dark brown
    default: return QColor(0x2e, 0x9d, 0x4a);            // green
    }
}

namespace {

// Every shape is a fraction of r, so the icon scales with the rectangle it is given.
void drawBed(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.3), 2, 2);
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.15, r.width() * 0.12, r.height() * 0.85));
    p.drawRect(QRectF(r.right() - r.width() * 0.08, r.top() + r.height() * 0.45, r.width() * 0.08,
                      r.height() * 0.55));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.27, r.width() * 0.25,
                             r.height() * 0.18), 3, 3);
}

void drawHanger(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.18, r.top(), r.width() * 0.36, r.height() * 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.25, r.width() * 0.8,
                             r.height() * 0.75), 3, 3);
}

void drawBroom(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.right() - r.width() * 0.15, r.top()), QPointF(r.center().x(), r.center().y() + 4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath head;
    head.moveTo(r.center().x() - 4, r.center().y());
    head.lineTo(r.center().x() + 8, r.center().y() + 8);
    head.lineTo(r.left() + r.width() * 0.2, r.bottom());
    head.lineTo(r.left(), r.bottom() - r.height() * 0.15);
    head.closeSubpath();
    p.drawPath(head);
}

void drawWorker(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // helmet, head, body
    p.drawChord(QRectF(r.center().x() - r.width() * 0.3, r.top(), r.width() * 0.6, r.height() * 0.4), 0, 180 * 16);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top() + r.height() * 0.16, r.width() * 0.4,
                         r.height() * 0.32));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55, r.width() * 0.8,
                             r.height() * 0.45), 4, 4);
}

} // namespace

QPixmap statePixmap(int picture)
{
    // The first call for a code paints its badge, and later calls return the cached copy. Nothing
    // ever clears the cache.
    static QHash<int, QPixmap> cache;
    if (cache.contains(picture))
        return cache.value(picture);
    const QColor base = stateColor(picture);
    // The light amber badge needs dark ink to stay readable. Every other state gets white ink.
    const bool light = picture == PicLimpeza;
    const QColor ink = light ? QColor(0x4e, 0x34, 0x2e) : QColor(Qt::white);

    QPixmap pm(board::PictureWidth, board::PictureRowHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 px inset keeps the 1.5 px outline inside the pixmap's edges.
    const QRectF badge(1.5, 1.5, pm.width() - 3, pm.height() - 3);
    QLinearGradient g(badge.topLeft(), badge.bottomLeft());
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(1, base.darker(112));
    p.setPen(QPen(base.darker(140), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(badge, 14, 14);

    // The icon sits at a fixed 30 by 30 square near the top left. The state word goes below it, in
    // the band from y 42 to 66.
    const QRectF icon(12, 12, 30, 30);
    switch (picture) {
    case PicOcupado: drawHanger(p, icon, ink); break;
    case PicLimpeza: drawBroom(p, icon, ink); break;
    case PicManutencao: drawWorker(p, icon, ink); break;
    default: drawBed(p, icon, ink); break;
    }

    QFont f(u"DejaVu Sans"_s);
    f.setBold(true);
    // The maintenance word is set at 14 px and the others at 17 px.
    f.setPixelSize(picture == PicManutencao ? 14 : 17);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(4, 42, pm.width() - 8, 24), Qt::AlignCenter, statePictureWord(picture));
    p.end();
    cache.insert(picture, pm);
    return pm;
}

QPixmap logoPixmap(int height)
{
    // The width is three times the height. For example, height 40 gives a 120 by 40 pixmap, a 32
    // px mark at (4,4), the name in the 80 px to the right of the mark, and a font of int(40*0.42)
    // = 16 px.
    const int width = height * 3;
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A wave under a crescent sun, and the name.
    const QRectF mark(4, 4, height - 8, height - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xb0, 0x41));
    // The sun keeps the middle 60% of the mark's width and its top 60% of height.
    p.drawEllipse(mark.adjusted(mark.width() * 0.2, 0, -mark.width() * 0.2, -mark.height() * 0.4));
    p.setBrush(QColor(0x2b, 0x8c, 0xc4));
    QPainterPath wave;
    wave.moveTo(mark.left(), mark.center().y() + 4);
    wave.cubicTo(mark.left() + mark.width() * 0.3, mark.center().y() - 8, mark.left() + mark.width() * 0.6,
                 mark.center().y() + 14, mark.right(), mark.center().y());
    wave.lineTo(mark.right(), mark.bottom());
    wave.lineTo(mark.left(), mark.bottom());
    wave.closeSubpath();
    p.drawPath(wave);
    QFont f(u"DejaVu Serif"_s);
    f.setBold(true);
    f.setPixelSize(int(height * 0.42));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(height, 0, width - height, height), Qt::AlignVCenter | Qt::AlignLeft, u"Vellamar"_s);
    return pm;
}

QPixmap bellPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient gold(0, s * 0.2, 0, s * 0.8);
    gold.setColorAt(0, QColor(0xff, 0xe0, 0x82));
    gold.setColorAt(1, QColor(0xc9, 0x8b, 0x1a));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // The bell body is the upper half of a chord. The small ellipse above it is the knob, and the
    // grey bar under it is the rim.
    p.drawChord(QRectF(s * 0.12, s * 0.28, s * 0.76, s * 0.8), 0, 180 * 16);
    p.drawEllipse(QRectF(s * 0.44, s * 0.18, s * 0.12, s * 0.12));
    p.setBrush(QColor(0xb0, 0xb6, 0xbe));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.7, s * 0.88, s * 0.1), 3, 3);
    return pm;
}

QIcon ribbonIcon(const QString &kind)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Each known kind has its own colour. Any other kind takes the grey-blue fallback below.
    static const QHash<QString, QColor> colors = {
        {u"caixa"_s, QColor(0x2e, 0x9d, 0x4a)},  {u"sair"_s, QColor(0xc6, 0x28, 0x28)},
        {u"relatorio"_s, QColor(0x3f, 0x6f, 0xb5)}, {u"quarto"_s, QColor(0x8e, 0x5a, 0x2b)},
        {u"cadastro"_s, QColor(0x4a, 0x6a, 0x8a)}, {u"estoque"_s, QColor(0xd8, 0x8a, 0x1c)},
        {u"config"_s, QColor(0x6d, 0x6d, 0x6d)},   {u"rede"_s, QColor(0x1f, 0x8a, 0x9e)},
        {u"mapa"_s, QColor(0x7b, 0x4b, 0xa8)},
    };
    const QColor c = colors.value(kind, QColor(0x5d, 0x6d, 0x7e));
    p.setPen(QPen(c.darker(130), 1.5));
    p.setBrush(c);
    if (kind == u"sair"_s) {
        p.drawRoundedRect(QRectF(6, 4, 16, 24), 2, 2);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
    } else if (kind == u"caixa"_s) {
        p.drawRoundedRect(QRectF(3, 12, 26, 16), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 16, 9));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(9, 20), QPointF(23, 20));
    } else if (kind == u"relatorio"_s) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 20, 26));
        p.setPen(QPen(c, 2));
        // With steps of 5 and a limit of 23, lines are drawn at y 9, 14 and 19.
        for (int y = 9; y <= 23; y += 5)
            p.drawLine(QPointF(10, y), QPointF(22, y));
    } else if (kind == u"quarto"_s) {
        p.drawRect(QRectF(8, 4, 16, 25));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(19, 15, 3, 3));
    } else if (kind == u"estoque"_s) {
        p.drawRect(QRectF(4, 14, 12, 14));
        p.drawRect(QRectF(16, 14, 12, 14));
        p.drawRect(QRectF(10, 2, 12, 12));
    } else if (kind == u"config"_s || kind == u"rede"_s) {
        p.drawEllipse(QRectF(5, 5, 22, 22));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
    } else if (kind == u"mapa"_s) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 6, 24, 22));
        p.setBrush(c);
        // This draws a 3 by 3 grid of 5 by 4 blocks, 7 px apart across and 6 px apart down.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                p.drawRect(QRectF(7 + k * 7, 10 + r * 6, 5, 4));
    } else {
        // An unknown kind gets a circle over a rounded body, in the fallback colour.
        p.drawEllipse(QRectF(10, 3, 12, 12));
        p.drawRoundedRect(QRectF(5, 17, 22, 12), 5, 5);
    }
    return QIcon(pm);
}

} // namespace vellamar::gui
