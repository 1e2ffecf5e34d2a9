/*
 * Queries and stores a laid-out Document. texts, itemsOfBand and find walk the pages in order and
 * look only at Text items, while bandCount counts entries in the bands list rather than items.
 * toJson writes the title, the band kinds and every item field under a root that carries a
 * vellamarPreparedReport key. fromJson reads that shape back into a local Document and copies it
 * to *out only once every page has been read. The warnings list is never written, so a reloaded
 * document has none.
 */
#include "report/document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

QStringList Document::texts() const
{
    QStringList out;
    for (const Page &p : pages) {
        for (const PageItem &it : p.items) {
            // Rect and Line items are skipped, so the list holds text items only, in page order
            // and then in placing order.
            if (it.kind == TemplateItem::Text)
                out.append(it.text);
        }
    }
    return out;
}

QList<PageItem> Document::itemsOfBand(const QString &band) const
{
    QList<PageItem> out;
    for (const Page &p : pages) {
        for (const PageItem &it : p.items) {
            if (it.kind == TemplateItem::Text && it.band == band)
                out.append(it);
        }
    }
    return out;
}

int Document::bandCount(const QString &band) const
{
    // Counts band placements, not items: a group footer placed twice with three text items each
    // gives 2.
    return int(bands.count(band));
}

QList<int> Document::find(const QString &needle) const
{
    QList<int> out;
    if (needle.isEmpty())
        return out;
    // Page indexes are 0-based. The break stops at the first matching item, so each page is listed
    // at most once: a needle found twice on page 0 and twice on page 2 gives [0, 2].
    for (int i = 0; i < pages.size(); ++i) {
        for (const PageItem &it : pages.at(i).items) {
            if (it.kind == TemplateItem::Text && it.text.contains(needle, Qt::CaseInsensitive)) {
                out.append(i);
                break;
            }
        }
    }
    return out;
}

namespace {

QString colorText(const QColor &c)
{
    // An invalid colour is written as empty text, and colorFrom turns empty text back into an
    // invalid QColor, so a missing fill stays missing after a save and reload. Valid colours are
    // written as #AARRGGBB, which keeps alpha.
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}

QColor colorFrom(const QJsonValue &v)
{
    const QString s = v.toString();
    return s.isEmpty() ? QColor() : QColor::fromString(s);
}

} // namespace

QByteArray Document::toJson() const
{
    QJsonArray pagesJson;
    for (const Page &p : pages) {
        QJsonArray items;
        for (const PageItem &it : p.items) {
            // The kind is written as its integer value and the rect as x, y, w, h. For a line
            // these are the start point and the offset to the end point.
            QJsonObject o{{u"kind"_s, int(it.kind)},
                          {u"x"_s, it.rect.x()},
                          {u"y"_s, it.rect.y()},
                          {u"w"_s, it.rect.width()},
                          {u"h"_s, it.rect.height()},
                          {u"text"_s, it.text},
                          {u"align"_s, int(it.align)},
                          {u"wrap"_s, it.wrap},
                          {u"family"_s, it.font.family},
                          {u"size"_s, it.font.size},
                          {u"bold"_s, it.font.bold},
                          {u"italic"_s, it.font.italic},
                          {u"color"_s, colorText(it.color)},
                          {u"fill"_s, colorText(it.fill)},
                          {u"frame"_s, colorText(it.frame)},
                          {u"lineWidth"_s, it.lineWidth},
                          {u"band"_s, it.band},
                          {u"bandIndex"_s, it.bandIndex}};
            items.append(o);
        }
        pagesJson.append(QJsonObject{{u"width"_s, p.size.width()}, {u"height"_s, p.size.height()}, {u"items"_s, items}});
    }
    QJsonObject root{{u"vellamarPreparedReport"_s, 1},
                     {u"title"_s, title},
                     {u"bands"_s, QJsonArray::fromStringList(bands)},
                     {u"pages"_s, pagesJson}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool Document::fromJson(const QByteArray &json, Document *out, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(json, &pe);
    // Only the presence of the vellamarPreparedReport key is checked, not its value. Any other
    // JSON object is refused with the same message.
    if (pe.error != QJsonParseError::NoError || !d.isObject()
        || !d.object().contains(u"vellamarPreparedReport"_s)) {
        if (error)
            *error = u"O arquivo não é um relatório salvo pelo Vellamar."_s;
        return false;
    }
    Document doc;
    doc.title = d.object().value(u"title"_s).toString();
    for (const QJsonValue &b : d.object().value(u"bands"_s).toArray())
        doc.bands.append(b.toString());
    for (const QJsonValue &pv : d.object().value(u"pages"_s).toArray()) {
        const QJsonObject po = pv.toObject();
        Page p;
        p.size = QSizeF(po.value(u"width"_s).toDouble(), po.value(u"height"_s).toDouble());
        // A page whose size is zero, negative or missing aborts the whole load and leaves *out
        // unchanged.
        if (p.size.width() <= 0 || p.size.height() <= 0) {
            if (error)
                *error = u"O relatório salvo tem uma página inválida."_s;
            return false;
        }
        for (const QJsonValue &iv : po.value(u"items"_s).toArray()) {
            const QJsonObject o = iv.toObject();
            PageItem it;
            const int kind = o.value(u"kind"_s).toInt();
            // Reads the integer toJson wrote: 1 becomes Rect, 2 becomes Line, and any other
            // number, including 0 for a missing kind, becomes Text.
            it.kind = kind == 1 ? TemplateItem::Rect : kind == 2 ? TemplateItem::Line : TemplateItem::Text;
            it.rect = QRectF(o.value(u"x"_s).toDouble(), o.value(u"y"_s).toDouble(), o.value(u"w"_s).toDouble(),
                             o.value(u"h"_s).toDouble());
            it.text = o.value(u"text"_s).toString();
            it.align = Qt::Alignment(o.value(u"align"_s).toInt());
            it.wrap = o.value(u"wrap"_s).toBool();
            it.font.family = o.value(u"family"_s).toString();
            // A missing size falls back to 8 and a missing lineWidth to 0.2, the same as
            // PageItem's default. A missing colour reads as an invalid QColor rather than
            // PageItem's black.
            it.font.size = o.value(u"size"_s).toDouble(8);
            it.font.bold = o.value(u"bold"_s).toBool();
            it.font.italic = o.value(u"italic"_s).toBool();
            it.color = colorFrom(o.value(u"color"_s));
            it.fill = colorFrom(o.value(u"fill"_s));
            it.frame = colorFrom(o.value(u"frame"_s));
            it.lineWidth = o.value(u"lineWidth"_s).toDouble(0.2);
            it.band = o.value(u"band"_s).toString();
            it.bandIndex = o.value(u"bandIndex"_s).toInt();
            p.items.append(it);
        }
        doc.pages.append(p);
    }
    *out = doc;
    return true;
}

} // namespace vellamar::report
