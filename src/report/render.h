// Drawing a prepared report: on any paint device (preview, PDF, printer).
#pragma once

#include "report/document.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace vellamar::report {

// Draws one page with the painter, pxPerMm device pixels per millimetre,
// the page's top-left corner at origin (device pixels).
void paintPage(QPainter &painter, const Page &page, double pxPerMm, QPointF origin = {});

// The page as a picture at dpi dots per inch, white background.
QImage renderPage(const Page &page, double dpi);

// Writes the report as a PDF file, each page at its own size.
bool exportPdf(const Document &doc, const QString &fileName, QString *error);

// Prints on an already chosen printer, each page at its own size, no
// margins added. With keepPrinterPage the printer's own paper and margins
// (page setup) are kept and a page larger than them is shrunk to fit.
bool printDocument(const Document &doc, QPrinter &printer, QString *error, bool keepPrinterPage = false);

// True when the system lists a printer of exactly that name.
bool printerExists(const QString &printerName);

// Prints on the printer named, without a dialog. A name the system does not
// list, or a failure, gives false and a Portuguese reason; nothing is
// written to a PDF file in its place.
bool printOnPrinter(const Document &doc, const QString &printerName, QString *error);

} // namespace vellamar::report
