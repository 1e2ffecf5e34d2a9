/*
 * Draws report pages, measured in millimetres, onto any QPainter at a chosen number of pixels per
 * millimetre, and uses that to make screen images, PDF files and printed copies. paintPage is the
 * one drawing path; renderPage, exportPdf and printDocument only set up a device, take the scale
 * from its resolution and call it for each page. Every page gets an exact-size, zero-margin page
 * layout of its own, so a document mixing A4 sheets and narrow rolls comes out at true size.
 * Failures come back as Portuguese text in *error.
 */
#include "report/render.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>


using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

namespace {

QFont fontFor(const FontStyle &fs, const QPaintDevice *device, double pxPerMm)
{
    QFont f(fs.family.isEmpty() ? u"DejaVu Sans"_s : fs.family);
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    // Points to device pixels, then back to the device's own points.
    const double px = fs.size / 72.0 * 25.4 * pxPerMm;
    f.setPointSizeF(qMax(0.5, px * 72.0 / dpi));
    f.setBold(fs.bold);
    f.setItalic(fs.italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool sameFont(const FontStyle &a, const FontStyle &b)
{
    // Exact comparison, font size included; it decides when paintPage changes font and which cache
    // index a font gets.
    return a.family == b.family && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

// A line of text shaped in a font: its glyphs from the line's top-left
// corner, its width and height.
struct ShapedLine
{
    QList<QGlyphRun> runs;
    double width = 0;
    double height = 0;
};

// Lays out the text as a single line with a width far beyond any page, so it never breaks, and
// places the line at the origin so its glyph runs are relative to the line's top-left corner;
// paintPage adds the item's position when it draws them.
ShapedLine shapeLine(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ShapedLine out;
    out.runs = layout.glyphRuns();
    out.width = line.naturalTextWidth();
    out.height = line.height();
    return out;
}

QPageLayout layoutFor(const Page &page)
{
    // ExactMatch keeps the page at its own millimetre size instead of the nearest standard size;
    // with portrait orientation and no margins a page millimetre falls on the same paper
    // millimetre.
    const QPageSize size(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

// Draws the items in order, so later items cover earlier ones. Every size is scaled by pxPerMm and
// shifted by the origin. The shaping cache and the font list live only for this one call.
void paintPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font;
    FontStyle lastFont;
    bool haveFont = false;
    // Gives each distinct font a small index, stable for the page, which goes into the shaping
    // cache key in place of the whole font.
    QList<FontStyle> fonts; // every font met on the page
    int fontIndex = -1;
    QHash<QString, ShapedLine> shaped;
    QColor lastColor;
    bool havePen = false;
    auto box = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.x() * pxPerMm, origin.y() + mm.y() * pxPerMm, mm.width() * pxPerMm,
                      mm.height() * pxPerMm);
    };
    for (const PageItem &it : page.items) {
        switch (it.kind) {
        case TemplateItem::Rect: {
            const QRectF r = box(it.rect);
            if (it.fill.isValid())
                painter.fillRect(r, it.fill);
            if (it.frame.isValid()) {
                // Frames and lines are at least 1 px wide, so thin lines stay visible at small
                // zooms.
                QPen pen(it.frame, qMax(1.0, it.lineWidth * pxPerMm));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                // The pen is now the frame pen, so the next text must set its colour again even
                // when the colour is unchanged.
                havePen = false;
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case TemplateItem::Line: {
            QPen pen(it.color, qMax(1.0, it.lineWidth * pxPerMm));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            havePen = false;
            // The line runs from the rectangle's top-left corner to its bottom-right corner.
            const QPointF a(origin.x() + it.rect.left() * pxPerMm, origin.y() + it.rect.top() * pxPerMm);
            const QPointF b(origin.x() + it.rect.right() * pxPerMm, origin.y() + it.rect.bottom() * pxPerMm);
            painter.drawLine(a, b);
            break;
        }
        case TemplateItem::Text: {
            const QRectF r = box(it.rect);
            if (it.fill.isValid())
                painter.fillRect(r, it.fill);
            if (it.text.isEmpty())
                break;
            // Long rolls hold tens of thousands of texts in a few fonts and
            // colours: the font, the pen and the clip change only when they
            // must (each change is written out by a PDF or printer engine).
            if (!haveFont || !sameFont(it.font, lastFont)) {
                font = fontFor(it.font, painter.device(), pxPerMm);
                painter.setFont(font);
                lastFont = it.font;
                haveFont = true;
                fontIndex = -1;
                for (int i = 0; i < fonts.size() && fontIndex < 0; ++i) {
                    if (sameFont(fonts.at(i), it.font))
                        fontIndex = i;
                }
                if (fontIndex < 0) {
                    fontIndex = int(fonts.size());
                    fonts.append(it.font);
                }
            }
            const QColor color = it.color.isValid() ? it.color : QColor(Qt::black);
            if (!havePen || color != lastColor) {
                painter.setPen(color);
                lastColor = color;
                havePen = true;
            }
            // Half a millimetre of padding left and right; the vertical extent is left as it is.
            const double pad = 0.5 * pxPerMm;
            const QRectF inner = r.adjusted(pad, 0, -pad, 0);
            int flags = int(it.align);
            flags |= it.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            if (!it.wrap) {
                // One line: shaped once per font and text (rolls repeat
                // product names, amounts and captions thousands of times),
                // placed by its alignment; unclipped when it fits its box.
                const QString key = QString::number(fontIndex) + QChar(0x1f) + it.text;
                auto sh = shaped.constFind(key);
                if (sh == shaped.cend())
                    sh = shaped.insert(key, shapeLine(it.text, font, painter.device()));
                // The cached glyphs are used only when the line fits its box, with 0.01 px allowed
                // for rounding. A line that does not fit, and wrapped text, falls through to the
                // clipped drawText below.
                if (sh->height <= r.height() + 0.01 && sh->width <= inner.width() + 0.01) {
                    double x = inner.left();
                    if (it.align & Qt::AlignRight)
                        x = inner.right() - sh->width;
                    else if (it.align & Qt::AlignHCenter)
                        x = inner.left() + (inner.width() - sh->width) / 2;
                    // Vertically centred unless aligned to the top or bottom; horizontally left
                    // unless aligned right or centred.
                    double y = inner.top() + (inner.height() - sh->height) / 2;
                    if (it.align & Qt::AlignTop)
                        y = inner.top();
                    else if (it.align & Qt::AlignBottom)
                        y = inner.bottom() - sh->height;
                    for (const QGlyphRun &run : sh->runs)
                        painter.drawGlyphRun(QPointF(x, y), run);
                    break;
                }
            }
            painter.save();
            painter.setClipRect(r);
            painter.drawText(inner, flags, it.text);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const Page &page, double dpi)
{
    // At 96 dpi (3.78 px/mm) an A4 page becomes a 794 x 1123 image. Each side is at least 1 px,
    // and the dots-per-metre values give the image the same resolution.
    const double pxPerMm = dpi / 25.4;
    const QSize size(qMax(1, qRound(page.size.width() * pxPerMm)), qMax(1, qRound(page.size.height() * pxPerMm)));
    QImage img(size, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, pxPerMm);
    p.end();
    return img;
}

bool exportPdf(const Document &doc, const QString &fileName, QString *error)
{
    QPdfWriter writer(fileName);
    // 1200 dpi, so 47.24 px per millimetre. The first page's layout is set before painting starts,
    // and each later page's layout is set before newPage so that page gets its own size.
    writer.setResolution(1200);
    writer.setCreator(u"Vellamar"_s);
    writer.setTitle(doc.title);
    if (!doc.pages.isEmpty())
        writer.setPageLayout(layoutFor(doc.pages.first()));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = u"Não foi possível gravar o arquivo PDF \"%1\"."_s.arg(fileName);
        return false;
    }
    const double pxPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(doc.pages.at(i)));
            writer.newPage();
        }
        paintPage(p, doc.pages.at(i), pxPerMm);
    }
    if (!p.end()) {
        if (error)
            *error = u"Não foi possível gravar o arquivo PDF \"%1\"."_s.arg(fileName);
        return false;
    }
    return true;
}

bool printDocument(const Document &doc, QPrinter &printer, QString *error, bool keepPrinterPage)
{
    // Without a kept page setup the printer's margins are dropped and each page gets the report's
    // own size. With one, the user's paper and margins stay as they are.
    if (!keepPrinterPage) {
        printer.setFullPage(true);
        if (!doc.pages.isEmpty())
            printer.setPageLayout(layoutFor(doc.pages.first()));
    }
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = u"Não foi possível iniciar a impressão na impressora \"%1\"."_s.arg(printer.printerName());
        return false;
    }
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            if (!keepPrinterPage)
                printer.setPageLayout(layoutFor(doc.pages.at(i)));
            if (!printer.newPage()) {
                p.end();
                if (error)
                    *error = u"A impressora \"%1\" recusou a página %2."_s.arg(printer.printerName()).arg(i + 1);
                return false;
            }
        }
        double pxPerMm = printer.resolution() / 25.4;
        QPointF origin;
        // The page is only ever scaled down to fit the printable area, never up. A 210 mm page is
        // 4961 px wide at 600 dpi (23.62 px/mm); in a 4800 px area the scale becomes 0.9675 of
        // that. With full-page printing the drawing starts at the printable area's corner instead
        // of the paper's edge.
        if (keepPrinterPage) {
            const QRectF area = printer.pageRect(QPrinter::DevicePixel);
            const QSizeF pageMm = doc.pages.at(i).size;
            const double fit = qMin(area.width() / (pageMm.width() * pxPerMm), area.height() / (pageMm.height() * pxPerMm));
            if (fit < 1.0)
                pxPerMm *= fit;
            if (printer.fullPage())
                origin = area.topLeft();
        }
        paintPage(p, doc.pages.at(i), pxPerMm, origin);
    }
    const bool ended = p.end();
    // A failed end or a printer left in an error or aborted state both count as failure.
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error = u"Falha ao imprimir na impressora \"%1\"."_s.arg(printer.printerName());
        return false;
    }
    return true;
}

bool printerExists(const QString &printerName)
{
    // A blank name is never a printer; otherwise the name must match an installed printer exactly.
    if (printerName.trimmed().isEmpty())
        return false;
    return QPrinterInfo::availablePrinterNames().contains(printerName);
}

bool printOnPrinter(const Document &doc, const QString &printerName, QString *error)
{
    if (printerName.trimmed().isEmpty()) {
        if (error)
            *error = u"Nenhuma impressora foi escolhida para os cupons. Nada foi impresso.\n"
                     "Escolha a impressora em Configuração de Tempo e Cobrança."_s;
        return false;
    }
    if (!printerExists(printerName)) {
        if (error)
            *error = u"A impressora \"%1\" não foi encontrada neste computador. Nada foi impresso.\n"
                     "Verifique a impressora escolhida em Configuração de Tempo e Cobrança."_s.arg(printerName);
        return false;
    }
    // The printer is refused when it does not use native output, comes up under a name other than
    // the one asked for, or is not valid; nothing is printed then.
    QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != printerName
        || !printer.isValid()) {
        if (error)
            *error = u"A impressora \"%1\" não está disponível. Nada foi impresso."_s.arg(printerName);
        return false;
    }
    return printDocument(doc, printer, error);
}

} // namespace vellamar::report
