/*
 * Turns the report template XML into a Template, and names each band kind. parseTemplate makes a
 * Parser over the bytes and an empty Template, then calls parse, and copies the result to the
 * caller only when parse succeeds. Every failure goes through fail, which throws a QString;
 * parseTemplate catches it and adds the reader's line and column. parse walks the children of
 * <report> in document order and hands each one to a reader for the page, font, bands or groups.
 * Each reader consumes its element to the end tag, so the outer loop goes on at the next sibling.
 * Each band gets the report font as it stands when the band is read, so a <font> changes only the
 * bands that come after it.
 */
#include "report/template.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

bool Template::isEmpty() const
{
    // Title, page size, margins and font are not looked at, so a template that sets only those
    // still counts as empty.
    return pageHeader.isEmpty() && header.isEmpty() && masterData.isEmpty() && footer.isEmpty()
        && summary.isEmpty() && pageFooter.isEmpty() && groups.isEmpty() && summaryData.isEmpty();
}

// Gives the XML element name used for each kind; the empty string comes back only for a value
// outside the enumeration.
QString bandName(Band::Kind kind)
{
    switch (kind) {
    case Band::PageHeader: return u"pageHeader"_s;
    case Band::Header: return u"header"_s;
    case Band::GroupHeader: return u"groupHeader"_s;
    case Band::MasterData: return u"masterData"_s;
    case Band::GroupFooter: return u"groupFooter"_s;
    case Band::Footer: return u"footer"_s;
    case Band::Summary: return u"summary"_s;
    case Band::PageFooter: return u"pageFooter"_s;
    case Band::SummaryData: return u"summaryData"_s;
    }
    return {};
}

namespace {

// Reads one template; every failure is thrown as a message and turned into
// the caller's error text with the reader's position.
class Parser
{
public:
    // The emptiness test uses the trimmed bytes, so a file holding only whitespace gets its own
    // message instead of an XML syntax error.
    explicit Parser(const QByteArray &xml) : r(xml), m_empty(xml.trimmed().isEmpty()) {}

    void parse(Template *t)
    {
        // Checked before any reading, because an empty input would otherwise fail at
        // readNextStartElement with a less useful reason.
        if (m_empty)
            fail(u"o arquivo está vazio"_s);
        // False without an XML error means the document holds no element at all.
        if (!r.readNextStartElement())
            fail(r.hasError() ? xmlError() : u"o arquivo não tem o elemento <report>"_s);
        if (r.name() != u"report"_s)
            fail(u"o elemento principal deve ser <report>, não <%1>"_s.arg(r.name().toString()));
        t->title = r.attributes().value(u"title"_s).toString();
        // Ends at </report> or at an XML error; the check after the loop tells these two apart.
        while (r.readNextStartElement()) {
            const QString n = r.name().toString();
            if (n == u"page"_s) {
                readPage(t);
            } else if (n == u"font"_s) {
                // Starts from the current report font, so settings add up: <font size="9"/> then
                // <font bold="true"/> gives 9 pt bold.
                t->font = readFont(t->font);
                // readFont reads only attributes, so the element and anything inside it must be
                // skipped here.
                r.skipCurrentElement();
            } else if (n == u"pageHeader"_s) {
                t->pageHeader.append(readBand(Band::PageHeader, t->font));
            } else if (n == u"header"_s) {
                t->header.append(readBand(Band::Header, t->font));
            } else if (n == u"masterData"_s) {
                const QString src = r.attributes().value(u"source"_s).toString();
                if (src.isEmpty())
                    fail(u"<masterData> precisa do atributo source"_s);
                // Several <masterData> bands are allowed, but they must name the same source,
                // compared without case. The assignment after this keeps the last spelling: "Rows"
                // then "ROWS" is accepted, and masterSource becomes "ROWS".
                if (!t->masterSource.isEmpty() && t->masterSource.compare(src, Qt::CaseInsensitive) != 0)
                    fail(u"só uma fonte de dados mestre é aceita (%1 e %2)"_s.arg(t->masterSource, src));
                t->masterSource = src;
                t->masterData.append(readBand(Band::MasterData, t->font));
            } else if (n == u"group"_s) {
                t->groups.append(readGroup(t->font));
            } else if (n == u"footer"_s) {
                t->footer.append(readBand(Band::Footer, t->font));
            } else if (n == u"summary"_s) {
                t->summary.append(readBand(Band::Summary, t->font));
            } else if (n == u"summaryData"_s) {
                const QString src = r.attributes().value(u"source"_s).toString();
                if (src.isEmpty())
                    fail(u"<summaryData> precisa do atributo source"_s);
                t->summaryData.append(readBand(Band::SummaryData, t->font));
                // The source is set after readBand, which never fills it. Each summaryData band
                // keeps its own source, with no check against the master source.
                t->summaryData.last().source = src;
            } else if (n == u"pageFooter"_s) {
                t->pageFooter.append(readBand(Band::PageFooter, t->font));
            } else {
                // An unknown element stops parsing; it is never skipped.
                fail(u"elemento desconhecido <%1>"_s.arg(n));
            }
        }
        if (r.hasError())
            fail(xmlError());
        // Checked only after the whole file has been read, so a <group> may come before the
        // <masterData> band.
        if (!t->groups.isEmpty() && t->masterSource.isEmpty())
            fail(u"grupos precisam de uma banda <masterData>"_s);
    }

    QString position() const
    {
        // Called after a failure, so it reports where the reader stopped, which is at or just past
        // the faulty element.
        return u"linha %1, coluna %2"_s.arg(r.lineNumber()).arg(r.columnNumber());
    }

private:
    QXmlStreamReader r;
    bool m_empty = false;

    QString xmlError() const { return u"XML mal formado: %1"_s.arg(r.errorString()); }

    // Only parseTemplate catches this throw, and it catches it as a QString.
    [[noreturn]] void fail(const QString &why) { throw why; }

    double num(const QString &attr, double def, bool required = false)
    {
        const auto v = r.attributes().value(attr);
        if (v.isEmpty()) {
            if (required)
                fail(u"<%1> precisa do atributo %2"_s.arg(r.name().toString(), attr));
            return def;
        }
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // "nan" and "inf" read as numbers but pass no bounds check: refuse them.
        if (!ok || !std::isfinite(d))
            fail(u"valor inválido em %1=\"%2\""_s.arg(attr, v.toString()));
        return d;
    }

    bool flag(const QString &attr, bool def)
    {
        const QString v = r.attributes().value(attr).toString().trimmed().toLower();
        if (v.isEmpty())
            return def;
        // The value is compared after lower-casing, so "Sim" and "TRUE" count as true. The error
        // message also shows the lower-cased text.
        if (v == u"true"_s || v == u"1"_s || v == u"yes"_s || v == u"sim"_s)
            return true;
        if (v == u"false"_s || v == u"0"_s || v == u"no"_s || v == u"nao"_s || v == u"não"_s)
            return false;
        // fail is [[noreturn]], so no return statement is needed after it.
        fail(u"valor inválido em %1=\"%2\""_s.arg(attr, v));
    }

    QColor color(const QString &attr, const QColor &def)
    {
        const QString v = r.attributes().value(attr).toString().trimmed().toLower();
        if (v.isEmpty())
            return def;
        // These names are looked up before QColor::fromString, so the table decides their colours.
        // "none" gives an invalid QColor, which is the same as no fill or no frame.
        static const QHash<QString, QColor> named{
            {u"dark"_s, QColor(64, 64, 64)},     {u"grey"_s, QColor(192, 192, 192)},
            {u"gray"_s, QColor(192, 192, 192)},  {u"light"_s, QColor(230, 230, 230)},
            {u"black"_s, QColor(0, 0, 0)},       {u"white"_s, QColor(255, 255, 255)},
            {u"none"_s, QColor()}};
        if (named.contains(v))
            return named.value(v);
        // Any other text goes to QColor::fromString, for example "#ff0000" or a standard colour
        // name. Lower-casing does no harm to hex digits.
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(u"cor inválida em %1=\"%2\""_s.arg(attr, v));
        return c;
    }

    // Starts from the font passed in, so attributes left out are inherited. The size range (0,
    // 200] is checked after the default is applied, so an inherited size is checked too.
    FontStyle readFont(FontStyle f)
    {
        const QString fam = r.attributes().value(u"family"_s).toString();
        if (!fam.isEmpty())
            f.family = fam;
        f.size = num(u"size"_s, f.size);
        if (f.size <= 0 || f.size > 200)
            fail(u"tamanho de fonte inválido"_s);
        f.bold = flag(u"bold"_s, f.bold);
        f.italic = flag(u"italic"_s, f.italic);
        return f;
    }

    void readPage(Template *t)
    {
        // The defaults are an A4 sheet in millimetres. Height 0 is allowed and means a roll, while
        // width must be positive.
        const double w = num(u"width"_s, 210);
        const double h = num(u"height"_s, 297);
        if (w <= 0 || w > 2000 || h < 0 || h > 5000)
            fail(u"tamanho de página inválido"_s);
        t->pageSize = QSizeF(w, h);
        // margin sets all four sides; each side attribute overrides it. Example: width 80 with
        // margin="2" leaves 76 mm, while margin="40" gives 80 ≥ 80 and fails.
        const double m = num(u"margin"_s, 10);
        t->marginLeft = num(u"marginLeft"_s, m);
        t->marginTop = num(u"marginTop"_s, m);
        t->marginRight = num(u"marginRight"_s, m);
        t->marginBottom = num(u"marginBottom"_s, m);
        if (t->marginLeft < 0 || t->marginRight < 0 || t->marginTop < 0 || t->marginBottom < 0
            || t->marginLeft + t->marginRight >= w)
            fail(u"margens inválidas"_s);
        // For a roll (height 0), the vertical margins cannot be checked against the height, so
        // this check runs only when the height is positive.
        if (h > 0 && t->marginTop + t->marginBottom >= h)
            fail(u"margens inválidas"_s);
        r.skipCurrentElement();
    }

    // Gives one horizontal flag and one vertical flag. With no attributes the result is left and
    // vertically centred, which matches TemplateItem's default.
    Qt::Alignment alignment()
    {
        Qt::Alignment a;
        const QString h = r.attributes().value(u"align"_s).toString().trimmed().toLower();
        if (h.isEmpty() || h == u"left"_s)
            a = Qt::AlignLeft;
        else if (h == u"right"_s)
            a = Qt::AlignRight;
        else if (h == u"center"_s || h == u"centre"_s)
            a = Qt::AlignHCenter;
        else
            fail(u"alinhamento inválido \"%1\""_s.arg(h));
        const QString v = r.attributes().value(u"valign"_s).toString().trimmed().toLower();
        if (v.isEmpty() || v == u"center"_s || v == u"centre"_s)
            a |= Qt::AlignVCenter;
        else if (v == u"top"_s)
            a |= Qt::AlignTop;
        else if (v == u"bottom"_s)
            a |= Qt::AlignBottom;
        else
            fail(u"alinhamento vertical inválido \"%1\""_s.arg(v));
        return a;
    }

    // Only text, rect and line are accepted. Each reads the attributes its kind uses; the others
    // keep TemplateItem's defaults.
    TemplateItem readItem(const FontStyle &font)
    {
        TemplateItem it;
        const QString n = r.name().toString();
        if (n == u"text"_s) {
            it.kind = TemplateItem::Text;
            it.x = num(u"x"_s, 0, true);
            it.y = num(u"y"_s, 0, true);
            it.w = num(u"w"_s, 0, true);
            it.h = num(u"h"_s, 0, true);
            it.align = alignment();
            it.wrap = flag(u"wrap"_s, false);
            it.format = r.attributes().value(u"format"_s).toString();
            // The band's font is the base here, so an item's size, bold, italic or family
            // overrides only that item.
            it.font = readFont(font);
            it.color = color(u"color"_s, Qt::black);
            it.fill = color(u"fill"_s, QColor());
            // This reads the text and consumes the end tag. A child element inside <text> becomes
            // an XML error, which the check below turns into a failure.
            it.text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (r.hasError())
                fail(xmlError());
        } else if (n == u"rect"_s) {
            it.kind = TemplateItem::Rect;
            it.x = num(u"x"_s, 0, true);
            it.y = num(u"y"_s, 0, true);
            it.w = num(u"w"_s, 0, true);
            it.h = num(u"h"_s, 0, true);
            it.fill = color(u"fill"_s, QColor());
            it.frame = color(u"frame"_s, QColor());
            // For a rect, "width" is the border thickness in millimetres; the box width comes from
            // "w".
            it.lineWidth = num(u"width"_s, 0.2);
            r.skipCurrentElement();
        } else if (n == u"line"_s) {
            it.kind = TemplateItem::Line;
            // The end points are stored in x, y, x2 and y2; w and h stay 0, so the size check
            // below always passes for lines.
            it.x = num(u"x1"_s, 0, true);
            it.y = num(u"y1"_s, 0, true);
            it.x2 = num(u"x2"_s, 0, true);
            it.y2 = num(u"y2"_s, 0, true);
            it.lineWidth = num(u"width"_s, 0.2);
            it.color = color(u"color"_s, Qt::black);
            r.skipCurrentElement();
        } else {
            fail(u"elemento desconhecido <%1> numa banda"_s.arg(n));
        }
        // Only the box sizes are checked. Negative positions, and lines drawn right to left or
        // bottom to top, are accepted.
        if (it.w < 0 || it.h < 0)
            fail(u"largura ou altura negativa"_s);
        return it;
    }

    Band readBand(Band::Kind kind, const FontStyle &font)
    {
        Band b;
        b.kind = kind;
        // Height is required and must be within 0 to 5000 mm. A band of height 0 is allowed.
        b.height = num(u"height"_s, 0, true);
        if (b.height < 0 || b.height > 5000)
            fail(u"altura de banda inválida"_s);
        b.printIf = r.attributes().value(u"printIf"_s).toString().trimmed();
        // Only the presence of a dot is checked: "Hospede.NOME" passes, "NOME" fails, and the
        // parts themselves are not checked.
        if (!b.printIf.isEmpty() && !b.printIf.contains(QLatin1Char('.')))
            fail(u"printIf deve ser Fonte.CAMPO, não \"%1\""_s.arg(b.printIf));
        // Items are read until the band's end tag; an element that is not an item fails in
        // readItem.
        while (r.readNextStartElement())
            b.items.append(readItem(font));
        if (r.hasError())
            fail(xmlError());
        return b;
    }

    Group readGroup(const FontStyle &font)
    {
        // The field is trimmed but, unlike printIf, not checked for a dot.
        Group g;
        g.field = r.attributes().value(u"field"_s).toString().trimmed();
        if (g.field.isEmpty())
            fail(u"<group> precisa do atributo field"_s);
        while (r.readNextStartElement()) {
            const QString n = r.name().toString();
            if (n == u"groupHeader"_s) {
                // Both bands are optional. A repeated <groupHeader> or <groupFooter> replaces the
                // earlier one. The has flags tell a band that is present apart from a default
                // Band.
                g.header = readBand(Band::GroupHeader, font);
                g.hasHeader = true;
            } else if (n == u"groupFooter"_s) {
                g.footer = readBand(Band::GroupFooter, font);
                g.hasFooter = true;
            } else {
                fail(u"elemento desconhecido <%1> num grupo"_s.arg(n));
            }
        }
        if (r.hasError())
            fail(xmlError());
        return g;
    }
};

} // namespace

// Parsing fills a local Template, so *out changes only on success. error may be null.
bool parseTemplate(const QByteArray &xml, Template *out, QString *error)
{
    Parser p(xml);
    Template t;
    try {
        p.parse(&t);
    } catch (const QString &why) {
        // The text has the form "reason (linha L, coluna C)".
        if (error)
            *error = u"%1 (%2)"_s.arg(why, p.position());
        return false;
    }
    *out = t;
    return true;
}

} // namespace vellamar::report
