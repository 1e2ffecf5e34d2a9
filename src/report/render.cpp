#include "report/render.h"

#include <QFont>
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

QPageLayout layoutFor(const Page &page)
{
    const QPageSize size(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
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
                QPen pen(it.frame, qMax(1.0, it.lineWidth * pxPerMm));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case TemplateItem::Line: {
            QPen pen(it.color, qMax(1.0, it.lineWidth * pxPerMm));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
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
            painter.setFont(fontFor(it.font, painter.device(), pxPerMm));
            painter.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
            const double pad = 0.5 * pxPerMm;
            const QRectF inner = r.adjusted(pad, 0, -pad, 0);
            painter.save();
            painter.setClipRect(r);
            int flags = int(it.align);
            flags |= it.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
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
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        if (error)
            *error = u"Falha ao imprimir na impressora \"%1\"."_s.arg(printer.printerName());
        return false;
    }
    return true;
}

bool printerExists(const QString &printerName)
{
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
