/*
 * Expands [expressions] in template text and lays a template out into a Document. expandText
 * resolves each bracketed expression through fieldValue or sumOf, using an ExpressionContext that
 * names the master source, its current row and the rows SUM covers. Layouter walks the master rows
 * once, opening and closing group bands as keys change, placing data bands, and starting a page
 * when the next band would cross into the space kept for page footers. Each band writes its items
 * to the current page, records its kind and advances y. Page counts are filled in once the last
 * page exists.
 */
#include "report/layout.h"

#include "report/format.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

namespace {

// "src.FIELD" or src."FIELD" -> (src, FIELD); false when there is no dot.
bool splitField(const QString &expr, QString *source, QString *field)
{
    const qsizetype dot = expr.indexOf(QLatin1Char('.'));
    // Splits at the first dot. No dot, or a dot at position 0, means there is no source, and the
    // caller reports an unknown expression.
    if (dot <= 0)
        return false;
    *source = expr.left(dot).trimmed();
    QString f = expr.mid(dot + 1).trimmed();
    // Strips one pair of surrounding quotes, so src."VALOR" and src.VALOR name the same field.
    if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
        f = f.mid(1, f.size() - 2);
    *field = f;
    return !source->isEmpty() && !field->isEmpty();
}

void warn(const ExpressionContext &ctx, const QString &text)
{
    // Each distinct message is recorded once, however many rows repeat it. With no warnings list,
    // nothing is recorded.
    if (ctx.warnings && !ctx.warnings->contains(text))
        ctx.warnings->append(text);
}

// The value of source.FIELD: the current row of the master source, the
// first row of any other.
QVariant fieldValue(const ExpressionContext &ctx, const QString &source, const QString &field)
{
    const DataTable *t = ctx.data ? findTable(*ctx.data, source) : nullptr;
    if (!t) {
        warn(ctx, u"Fonte de dados desconhecida: %1"_s.arg(source));
        return {};
    }
    if (t->field(field) < 0) {
        // A table with neither rows nor fields raises no warning, so a source bound with no data
        // prints blanks without complaint.
        if (!t->rows.isEmpty() || !t->fields.isEmpty())
            warn(ctx, u"Campo desconhecido: %1.%2"_s.arg(source, field));
        return {};
    }
    const bool isMaster = source.compare(ctx.master, Qt::CaseInsensitive) == 0;
    // Row -1, set when the master has no rows, is passed on as it is.
    const int row = isMaster ? ctx.row : 0;
    return t->value(row, field);
}

double numberOf(const QVariant &v)
{
    // Null values add nothing. Text is read with a dot decimal only, so "12,5" held as text counts
    // as 0.
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

QVariant sumOf(const ExpressionContext &ctx, const QString &source, const QString &field)
{
    const DataTable *t = ctx.data ? findTable(*ctx.data, source) : nullptr;
    if (!t) {
        warn(ctx, u"Fonte de dados desconhecida: %1"_s.arg(source));
        return 0.0;
    }
    // An unknown field warns only when the table has rows. Its sum is still computed and comes out
    // as 0.
    if (t->field(field) < 0 && !t->rows.isEmpty())
        warn(ctx, u"Campo desconhecido: %1.%2"_s.arg(source, field));
    const bool isMaster = source.compare(ctx.master, Qt::CaseInsensitive) == 0;
    int first = 0, last = int(t->rows.size()) - 1;
    // Only the master is limited to the context's range, clipped to the table. For example,
    // sumFirst 3 and sumLast 7 over 5 rows sums rows 3 and 4, and the default sumLast of -1 sums
    // nothing. Other sources always sum every row.
    if (isMaster) {
        first = qMax(0, ctx.sumFirst);
        last = qMin(last, ctx.sumLast);
    }
    double s = 0;
    for (int r = first; r <= last; ++r)
        s += numberOf(t->value(r, field));
    return s;
}

} // namespace

QString expandText(const QString &text, const QString &format, const ExpressionContext &ctx)
{
    // Expressions cannot nest: a bracket inside brackets prevents the match, and text outside any
    // match is copied as it is.
    static const QRegularExpression exprRe(u"\\[([^\\[\\]]+)\\]"_s);
    static const QRegularExpression sumRe(u"^SUM\\s*\\((.+)\\)$"_s, QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype pos = 0;
    auto it = exprRe.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous match and this one before appending the
        // expression's value.
        out += text.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const QString expr = m.captured(1).trimmed();
        const QString upper = expr.toUpper();
        if (upper == u"DATE"_s) {
            out += formatValue(ctx.now.date(), format);
        } else if (upper == u"TIME"_s) {
            out += formatValue(ctx.now.time(), format);
        } else if (upper == u"PAGE"_s || upper == u"PAGE#"_s) {
            out += QString::number(ctx.page);
        } else if (upper == u"PAGES"_s || upper == u"TOTALPAGES"_s || upper == u"TOTALPAGES#"_s) {
            // The page total is unknown until layout ends, so a marker is written here and run
            // replaces it with the page count.
            out += PagesMarker;
        } else if (const auto sm = sumRe.match(expr); sm.hasMatch()) {
            QString src, field;
            if (splitField(sm.captured(1), &src, &field))
                out += formatValue(sumOf(ctx, src, field), format);
            else
                warn(ctx, u"Expressão desconhecida: [%1]"_s.arg(expr));
        } else {
            QString src, field;
            if (splitField(expr, &src, &field))
                out += formatValue(fieldValue(ctx, src, field), format);
            else
                warn(ctx, u"Expressão desconhecida: [%1]"_s.arg(expr));
        }
    }
    out += text.mid(pos);
    return out;
}

namespace {

class Layouter
{
public:
    // Warnings from every expression go straight into the document being built. The total height
    // of the page footers is kept free at the bottom of every non-roll page.
    Layouter(const Template &t, const DataSources &d, const QDateTime &now) : tpl(t), data(d)
    {
        ctx.data = &data;
        ctx.master = tpl.masterSource;
        ctx.now = now;
        ctx.warnings = &doc.warnings;
        doc.title = tpl.title;
        for (const Band &b : tpl.pageFooter)
            footerHeight += b.height;
    }

    Document run()
    {
        const DataTable *master = nullptr;
        if (!tpl.masterSource.isEmpty()) {
            master = findTable(data, tpl.masterSource);
            if (!master)
                doc.warnings.append(u"Fonte de dados desconhecida: %1"_s.arg(tpl.masterSource));
        }
        const int rows = master ? int(master->rows.size()) : 0;
        // With no master rows, currentRow -1 makes master fields print blank in the header.
        currentRow = rows > 0 ? 0 : -1;

        startPage();
        // Report header bands get the sum range 0..-1, so a SUM over the master there gives 0.
        for (const Band &b : tpl.header)
            place(b, currentRow, 0, -1);

        QList<QVariant> keys(tpl.groups.size());
        QList<int> groupStart(tpl.groups.size(), 0);
        for (int r = 0; r < rows; ++r) {
            currentRow = r;
            // changed is the outermost group whose key differs from the previous row's. Row 0
            // counts as a change of group 0, so every group opens.
            int changed = r == 0 ? 0 : -1;
            QList<QVariant> now(tpl.groups.size());
            for (int g = 0; g < tpl.groups.size(); ++g) {
                now[g] = groupKey(tpl.groups.at(g), r);
                if (r > 0 && changed < 0 && now.at(g) != keys.at(g))
                    changed = g;
            }
            if (changed >= 0 && !tpl.groups.isEmpty()) {
                if (r > 0) {
                    // Closes groups from the innermost outward, down to the changed level, each
                    // footer summing its group's rows. For example, with groups A and B where only
                    // B's key changes at row 5, only B closes, summing groupStart[1]..4, and B
                    // reopens at row 5.
                    for (int g = int(tpl.groups.size()) - 1; g >= changed; --g)
                        closeGroup(g, groupStart.at(g), r - 1);
                }
                for (int g = changed; g < tpl.groups.size(); ++g) {
                    groupStart[g] = r;
                    // Group headers get the one-row sum range r..r.
                    if (tpl.groups.at(g).hasHeader)
                        place(tpl.groups.at(g).header, r, r, r);
                }
            }
            keys = now;
            for (const Band &b : tpl.masterData)
                place(b, r, 0, r);
        }
        if (rows > 0) {
            // After the last row every group still open is closed, innermost first.
            for (int g = int(tpl.groups.size()) - 1; g >= 0; --g)
                closeGroup(g, groupStart.at(g), rows - 1);
        }
        currentRow = rows - 1;
        for (const Band &b : tpl.footer)
            place(b, rows - 1, 0, rows - 1);
        for (const Band &b : tpl.summary)
            place(b, rows - 1, 0, rows - 1);
        for (const Band &b : tpl.summaryData) {
            const DataTable *t = findTable(data, b.source);
            if (!t) {
                doc.warnings.append(u"Fonte de dados desconhecida: %1"_s.arg(b.source));
                continue;
            }
            // The band's source is the current row while it is placed.
            ctx.master = b.source;
            // Each row of the band's own source is placed with a one-row sum range, with that
            // source standing in as master. The template's master is restored afterwards, so later
            // expressions read it again.
            for (int r = 0; r < t->rows.size(); ++r)
                place(b, r, r, r);
            ctx.master = tpl.masterSource;
        }
        // The last page's footers are placed before the page count is known; the marker
        // replacement below fills them in too.
        finishPage();

        const QString count = QString::number(doc.pages.size());
        // Every item's text is scanned, so [PAGES] in headers, footers or body all resolve to the
        // same final count.
        for (Page &p : doc.pages) {
            for (PageItem &it : p.items)
                it.text.replace(PagesMarker, count);
        }
        return doc;
    }

private:
    const Template &tpl;
    const DataSources &data;
    Document doc;
    ExpressionContext ctx;
    double y = 0;
    double footerHeight = 0;
    int currentRow = -1;
    int bandIndex = 0;
    bool pageHasBody = false;

    QVariant groupKey(const Group &g, int row)
    {
        QString src, field;
        // A group field that is not src.FIELD gives a null key on every row, so that group never
        // changes after row 0.
        if (!splitField(g.field, &src, &field))
            return {};
        // Working on a copy of the context reads the requested row without moving the shared
        // current row.
        ExpressionContext c = ctx;
        c.row = row;
        const QVariant v = fieldValue(c, src, field);
        // 3 and 3.0 and "3" are one group.
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    }

    void closeGroup(int g, int first, int last)
    {
        if (tpl.groups.at(g).hasFooter)
            place(tpl.groups.at(g).footer, last, first, last);
    }

    double bottomLimit() const
    {
        // For example, a 297 mm page with a 10 mm bottom margin and 15 mm of page footers leaves
        // body bands up to 272 mm.
        return tpl.pageSize.height() - tpl.marginBottom - footerHeight;
    }

    void startPage()
    {
        Page p;
        p.size = tpl.pageSize;
        doc.pages.append(p);
        y = tpl.marginTop;
        // Page header bands go through put, not place, so they never start a page themselves and
        // do not mark the page as having a body.
        pageHasBody = false;
        for (const Band &b : tpl.pageHeader)
            put(b, currentRow, 0, currentRow);
    }

    void finishPage()
    {
        // A roll has a single page: the footers follow the content directly, and the page height
        // shrinks to the content plus the bottom margin.
        if (tpl.isRoll()) {
            for (const Band &b : tpl.pageFooter)
                put(b, currentRow, 0, currentRow);
            doc.pages.last().size.setHeight(y + tpl.marginBottom);
            return;
        }
        // On cut pages the footers are pinned to the kept strip at the bottom, however tall the
        // body is.
        y = bottomLimit();
        for (const Band &b : tpl.pageFooter)
            put(b, currentRow, 0, currentRow);
    }

    // A band with printIf is put out only when its field holds something.
    bool printed(const Band &b, int row) const
    {
        if (b.printIf.isEmpty())
            return true;
        QString src, field;
        if (!splitField(b.printIf, &src, &field))
            return false;
        ExpressionContext c = ctx;
        c.row = row;
        const QVariant v = fieldValue(c, src, field);
        // A printIf that cannot be split hides the band, as does a null value or blank text. Any
        // non-text value, even 0, shows it.
        if (!v.isValid() || v.isNull())
            return false;
        return v.typeId() != QMetaType::QString || !v.toString().trimmed().isEmpty();
    }

    // Places a body band, starting a new page first when it does not fit.
    void place(const Band &b, int row, int sumFirst, int sumLast)
    {
        if (!printed(b, row))
            return;
        // A break happens only on cut pages that already hold a body band, so a band taller than
        // the free space on a fresh page is placed anyway instead of looping over empty pages. The
        // 1e-6 absorbs rounding, so a band ending exactly at the limit still fits.
        if (!tpl.isRoll() && pageHasBody && y + b.height > bottomLimit() + 1e-6) {
            finishPage();
            // The new page's header reads the row being placed; currentRow is then restored so
            // later bands keep their row.
            const int keep = currentRow;
            currentRow = row;
            startPage();
            currentRow = keep;
        }
        put(b, row, sumFirst, sumLast);
        pageHasBody = true;
    }

    void put(const Band &b, int row, int sumFirst, int sumLast)
    {
        // The check is repeated here because page headers and footers reach put without going
        // through place.
        if (!printed(b, row))
            return;
        ExpressionContext c = ctx;
        c.row = row;
        c.sumFirst = sumFirst;
        c.sumLast = sumLast;
        // Pages are counted from 1, so c.page is the number of the page being written.
        c.page = int(doc.pages.size());
        Page &page = doc.pages.last();
        const double left = tpl.marginLeft;
        for (const TemplateItem &ti : b.items) {
            PageItem it;
            it.kind = ti.kind;
            it.band = bandName(b.kind);
            it.bandIndex = bandIndex;
            it.font = ti.font;
            it.color = ti.color;
            it.fill = ti.fill;
            it.frame = ti.frame;
            it.lineWidth = ti.lineWidth;
            it.align = ti.align;
            it.wrap = ti.wrap;
            // Lines keep two end points, both offset by the left margin and the band's y. The
            // other kinds get a box of the template's width and height.
            if (ti.kind == TemplateItem::Line)
                it.rect = QRectF(QPointF(left + ti.x, y + ti.y), QPointF(left + ti.x2, y + ti.y2));
            else
                it.rect = QRectF(left + ti.x, y + ti.y, ti.w, ti.h);
            if (ti.kind == TemplateItem::Text)
                it.text = expandText(ti.text, ti.format, c);
            page.items.append(it);
        }
        // bands and bandIndex advance together, so an item's bandIndex is the position of its
        // band's kind in doc.bands.
        doc.bands.append(bandName(b.kind));
        ++bandIndex;
        y += b.height;
    }
};

} // namespace

Document layoutReport(const Template &tpl, const DataSources &data, const QDateTime &now)
{
    // An empty template skips layout entirely, and a roll gets a page only as tall as its two
    // margins.
    if (tpl.isEmpty()) {
        Document doc;
        doc.title = tpl.title;
        Page p;
        p.size = tpl.isRoll() ? QSizeF(tpl.pageSize.width(), tpl.marginTop + tpl.marginBottom) : tpl.pageSize;
        doc.pages.append(p);
        return doc;
    }
    return Layouter(tpl, data, now).run();
}

} // namespace vellamar::report
