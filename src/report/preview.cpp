/*
 * Shows a prepared report in a modal window: a PageView paints the current page, and a page list
 * and a toolbar drive navigation, zoom, find, file, PDF and print commands. The window keeps its
 * own copy of the Document, the current page index and a zoom factor relative to 96 pixels per
 * inch, which becomes pixels per millimetre as zoom × 96 / 25.4. Every change to these goes
 * through refresh(), which repaints the view and updates the labels and the list without letting
 * the list's signal call back in. Every dialog goes through runWindow, and outcomes are reported
 * in the status line.
 */
#include "report/preview.h"

#include "report/output.h"
#include "report/render.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScreen>
#include <QTimer>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::report {

// Paints one page at the window's zoom, with the found text marked.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setObjectName(PreviewWindow::Names::pageView); }

    // Keeps the page pointer, which points into the window's document, and sizes the widget to the
    // page plus the grey border on each side. With no page it keeps an A4 size so the scroll area
    // still holds a sheet. At zoom 1.0 (about 3.78 px/mm) an A4 page is 794 x 1123 px, plus 24 px
    // each way.
    void show(const Page *page, double pxPerMm, const QString &mark)
    {
        m_page = page;
        m_pxPerMm = pxPerMm;
        m_mark = mark;
        const QSizeF mm = page ? page->size : QSizeF(210, 297);
        setFixedSize(qRound(mm.width() * pxPerMm) + 2 * Border, qRound(mm.height() * pxPerMm) + 2 * Border);
        update();
    }

protected:
    // Grey background, a shadow offset by 3 px, the white sheet, then the page itself. The found
    // text is marked per item: every text item that contains it, ignoring case, gets a translucent
    // yellow box over its whole millimetre rectangle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!m_page)
            return;
        const QRectF sheet(Border, Border, width() - 2 * Border, height() - 2 * Border);
        p.fillRect(sheet.translated(3, 3), QColor(80, 80, 80));
        p.fillRect(sheet, Qt::white);
        paintPage(p, *m_page, m_pxPerMm, sheet.topLeft());
        if (!m_mark.isEmpty()) {
            for (const PageItem &it : m_page->items) {
                if (it.kind == TemplateItem::Text && it.text.contains(m_mark, Qt::CaseInsensitive)) {
                    const QRectF r(sheet.left() + it.rect.x() * m_pxPerMm, sheet.top() + it.rect.y() * m_pxPerMm,
                                   it.rect.width() * m_pxPerMm, it.rect.height() * m_pxPerMm);
                    p.fillRect(r, QColor(255, 220, 0, 90));
                }
            }
        }
    }

private:
    // Grey margin in pixels around the sheet; show() adds it to the fixed size and paintEvent
    // removes it again to find the sheet.
    static constexpr int Border = 12;
    const Page *m_page = nullptr;
    double m_pxPerMm = 4;
    QString m_mark;
};

// Builds the toolbar, the page list and scroll area, and the status line. setDocument comes last
// because refresh() uses the view, both labels and the list, which must exist by then.
PreviewWindow::PreviewWindow(const Document &doc, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(Names::window);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setObjectName(Names::toolbar);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each command becomes a toolbar action carrying its object name from Names, so tests and the
    // stored settings can find it; the window is the connection's context.
    auto add = [&](QLatin1StringView name, const QString &text, const QString &tip, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(Names::print, u"Imprimir"_s, u"Imprimir o relatório"_s, [this] { printReport(); });
    add(Names::openFile, u"Abrir"_s, u"Abrir um relatório salvo"_s, [this] { openAsk(); });
    add(Names::saveFile, u"Salvar"_s, u"Salvar o relatório"_s, [this] { saveAsk(); });
    add(Names::exportPdf, u"Exportar PDF"_s, u"Exportar para PDF"_s, [this] { exportPdfAsk(); });
    bar->addSeparator();
    // Zoom steps by a factor of 1.25 (100% to 80% here, to 125% with "+"); setZoom keeps the
    // result between 25% and 500%.
    add(Names::zoomOut, u"−"_s, u"Diminuir"_s, [this] { setZoom(m_zoom / 1.25); });
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setObjectName(Names::zoomShown);
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomLabel);
    add(Names::zoomIn, u"+"_s, u"Aumentar"_s, [this] { setZoom(m_zoom * 1.25); });
    add(Names::fitWidth, u"Largura"_s, u"Largura da página"_s, [this] { fitToWidth(); });
    add(Names::fitPage, u"Página inteira"_s, u"Página inteira"_s, [this] {
        if (m_page < m_doc.pages.size()) {
            const QSizeF mm = m_doc.pages.at(m_page).size;
            // Each factor fits one side of the page into the viewport less 40 px. In an 800 x 600
            // viewport an A4 page gives 760 / 793.7 = 0.96 across and 560 / 1122.5 = 0.50 down, so
            // the zoom becomes 50%.
            const double zw = (m_scroll->viewport()->width() - 40) / (mm.width() * 96 / 25.4);
            const double zh = (m_scroll->viewport()->height() - 40) / (mm.height() * 96 / 25.4);
            setZoom(qMin(zw, zh));
        }
    });
    bar->addSeparator();
    m_find = new QLineEdit(bar);
    m_find->setObjectName(Names::findText);
    m_find->setPlaceholderText(u"Localizar"_s);
    m_find->setMinimumWidth(130);
    m_find->setMaximumWidth(200);
    bar->addWidget(m_find);
    add(Names::find, u"Localizar"_s, u"Localizar o texto"_s, [this] { findNext(m_find->text()); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(m_find->text()); });
    bar->addSeparator();
    add(Names::pageSetup, u"Configurar página"_s, u"Configurar a página"_s, [this] { pageSetup(); });
    bar->addSeparator();
    add(Names::firstPage, u"|<"_s, u"Primeira página"_s, [this] { setPage(0); });
    // No bounds check here: setPage clamps, so "<" on the first page stays on it.
    add(Names::previousPage, u"<"_s, u"Página anterior"_s, [this] { setPage(m_page - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(Names::pageShown);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    add(Names::nextPage, u">"_s, u"Próxima página"_s, [this] { setPage(m_page + 1); });
    // With no pages this asks for page -1, and setPage returns without doing anything.
    add(Names::lastPage, u">|"_s, u"Última página"_s, [this] { setPage(int(m_doc.pages.size()) - 1); });
    bar->addSeparator();
    add(Names::close, u"Fechar"_s, u"Fechar a visualização"_s, [this] { accept(); });
    outer->addWidget(bar);
    // Wide enough for the whole toolbar (no "more" arrow), yet inside the screen.
    int width = qMax(900, bar->sizeHint().width() + 8);
    // The width is cut to the available width of the parent's screen, or of the primary screen
    // when there is no parent.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width());
    resize(width, 700);

    auto *split = new QSplitter(this);
    m_pages = new QListWidget(split);
    m_pages->setObjectName(Names::pageList);
    m_pages->setMaximumWidth(160);
    // Only a row the user picks reaches here: refresh() and setDocument block the list's signals
    // while they set rows themselves.
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_page)
            setPage(row);
    });
    m_scroll = new QScrollArea(split);
    m_scroll->setObjectName(Names::pageArea);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view's fixed size, set in PageView::show, is what the scroll area scrolls over.
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    split->addWidget(m_pages);
    split->addWidget(m_scroll);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(Names::status);
    m_status->setContentsMargins(6, 2, 6, 2);
    outer->addWidget(m_status);

    setDocument(doc);
}

PreviewWindow::~PreviewWindow() = default;

// Runs its placing only on the first showing. Screens below 1200 x 800 get a maximised window.
// Fitting to width is posted with a zero timer so it runs after the maximising and layout have
// settled and the viewport width is final; pages 150 mm wide or more are fitted, narrower ones
// keep the zoom setDocument chose.
void PreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    placeOverOwner();
    // A front-desk screen of 1024 x 768 cannot hold the window whole: there
    // it fills the screen. Either way a wide page opens fitted to the width.
    const QScreen *screen = this->screen();
    if (screen && (screen->availableGeometry().width() < 1200 || screen->availableGeometry().height() < 800))
        setWindowState(windowState() | Qt::WindowMaximized);
    QTimer::singleShot(0, this, [this] {
        if (m_page < m_doc.pages.size() && m_doc.pages.at(m_page).size.width() >= 150) // not a roll
            fitToWidth();
    });
}

// A 1000 px viewport less the 40 px margin, over an A4 width of 793.7 px at zoom 1.0, gives a zoom
// of 1.21, shown as 121%.
void PreviewWindow::fitToWidth()
{
    if (m_page < m_doc.pages.size()) {
        const double avail = m_scroll->viewport()->width() - 40;
        setZoom(avail / (m_doc.pages.at(m_page).size.width() * 96 / 25.4));
    }
}

// Centres the window on its owner's frame, or on the screen's free area when there is no visible
// owner, then clamps it into the free area. A window 2000 px wide on a screen whose free area
// starts at 0 and is 1920 wide gets x = max(0, min(x, 1920 - 2000)) = 0, so its left edge stays on
// the screen.
void PreviewWindow::placeOverOwner()
{
    // The owner: the window of the parent; else the active window.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (owner == this || (owner && !owner->isVisible()))
        owner = nullptr;
    const QScreen *screen = owner ? owner->screen() : this->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect();
    const QRect area = owner ? owner->frameGeometry() : free;
    if (!area.isValid())
        return;
    QRect frame = frameGeometry();
    // When the frame does not enclose the client area, the frame is not yet known, and the client
    // geometry's size is used.
    if (!frame.contains(geometry()))
        frame = geometry();
    const QSize size = frame.size();
    QPoint topLeft = area.center() - QRect(QPoint(0, 0), size).center();
    // A window larger than its owner still opens whole on the screen.
    if (free.isValid()) {
        topLeft.setX(qMax(free.left(), qMin(topLeft.x(), free.right() + 1 - size.width())));
        topLeft.setY(qMax(free.top(), qMin(topLeft.y(), free.bottom() + 1 - size.height())));
    }
    move(topLeft);
}

QString PreviewWindow::statusText() const
{
    return m_status->text();
}

void PreviewWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

// Replaces the whole report: back to the first page, no found text. The list is rebuilt with
// signals blocked so clearing and adding rows do not call setPage half-way.
void PreviewWindow::setDocument(const Document &doc)
{
    m_doc = doc;
    m_page = 0;
    m_found.clear();
    setWindowTitle(m_doc.title.isEmpty() ? u"Visualização"_s : u"Visualização - "_s + m_doc.title);
    m_pages->blockSignals(true);
    m_pages->clear();
    for (int i = 0; i < m_doc.pages.size(); ++i)
        m_pages->addItem(u"Página %1"_s.arg(i + 1));
    m_pages->blockSignals(false);
    // Rolls are narrow: show them larger than an A4 sheet.
    if (!m_doc.pages.isEmpty() && m_doc.pages.first().size.width() < 100)
        m_zoom = 1.5;
    else
        m_zoom = 1.0;
    refresh();
}

// With no pages the view gets no page and the label reads "Sem páginas". The row is set with
// signals blocked so the list handler is not re-entered.
void PreviewWindow::refresh()
{
    const int n = int(m_doc.pages.size());
    const Page *page = m_page < n ? &m_doc.pages.at(m_page) : nullptr;
    m_view->show(page, m_zoom * 96 / 25.4, m_found);
    m_pageLabel->setText(n ? u"Página %1 de %2"_s.arg(m_page + 1).arg(n) : u"Sem páginas"_s);
    m_zoomLabel->setText(u"%1%"_s.arg(qRound(m_zoom * 100)));
    m_pages->blockSignals(true);
    m_pages->setCurrentRow(m_page);
    m_pages->blockSignals(false);
}

void PreviewWindow::setPage(int page)
{
    const int n = int(m_doc.pages.size());
    if (n == 0)
        return;
    // Any request is clamped into the pages, and a page change scrolls back to the top.
    m_page = qBound(0, page, n - 1);
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 5.0);
    refresh();
}

// Searches the document for the trimmed text. With a new text the current page itself counts as a
// hit. With the same text, the next hit after the current page is taken, wrapping round to the
// first hit. Hits on pages 1 and 4: on page 4, searching again goes to page 1.
bool PreviewWindow::findNext(const QString &text)
{
    const QString needle = text.trimmed();
    const QList<int> pages = m_doc.find(needle);
    if (needle.isEmpty() || pages.isEmpty()) {
        m_found.clear();
        refresh();
        setStatus(needle.isEmpty() ? QString() : u"Texto \"%1\" não encontrado."_s.arg(needle));
        return false;
    }
    int target = pages.first();
    for (int p : pages) {
        if (p > m_page || (m_found != needle && p == m_page)) {
            target = p;
            break;
        }
    }
    // Set before setPage so the refresh it does already marks the new text.
    m_found = needle;
    setStatus(u"Texto encontrado na página %1."_s.arg(target + 1));
    setPage(target);
    return true;
}

// Empty text when the dialog is cancelled or returns no file; run through runWindow so tests can
// answer it.
QString PreviewWindow::askFile(bool save, const QString &filter, const QString &suffix)
{
    QFileDialog dlg(this, save ? u"Salvar"_s : u"Abrir"_s, QString(), filter);
    dlg.setObjectName(Names::fileDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(suffix);
    if (runWindow(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

bool PreviewWindow::exportTo(const QString &pdfFile)
{
    QString error;
    if (!exportPdf(m_doc, pdfFile, &error)) {
        setStatus(error);
        return false;
    }
    setStatus(u"Relatório exportado para %1."_s.arg(pdfFile));
    return true;
}

bool PreviewWindow::saveTo(const QString &file)
{
    QFile f(file);
    // A failure to open or to write leaves the document untouched and reports the file in the
    // status line.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_doc.toJson()) < 0) {
        setStatus(u"Não foi possível salvar o relatório em %1."_s.arg(file));
        return false;
    }
    setStatus(u"Relatório salvo em %1."_s.arg(file));
    return true;
}

bool PreviewWindow::openFrom(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        setStatus(u"Não foi possível abrir %1."_s.arg(file));
        return false;
    }
    Document doc;
    QString error;
    // The shown report is replaced only when the file parses; otherwise the error goes to the
    // status line and the old report stays.
    if (!Document::fromJson(f.readAll(), &doc, &error)) {
        setStatus(error);
        return false;
    }
    setDocument(doc);
    setStatus(u"Relatório aberto: %1."_s.arg(file));
    return true;
}

void PreviewWindow::exportPdfAsk()
{
    const QString file = askFile(true, u"Arquivo PDF (*.pdf)"_s, u"pdf"_s);
    if (!file.isEmpty())
        exportTo(file);
}

void PreviewWindow::saveAsk()
{
    const QString file = askFile(true, u"Relatório Vellamar (*.vrp)"_s, u"vrp"_s);
    if (!file.isEmpty())
        saveTo(file);
}

void PreviewWindow::openAsk()
{
    const QString file = askFile(false, u"Relatório Vellamar (*.vrp)"_s, u"vrp"_s);
    if (!file.isEmpty())
        openFrom(file);
}

// The printer is created on first use and shared with printReport, so a page setup carries over to
// printing. Page setup is refused only when no printer is installed and the printer targets native
// output. An accepted setup makes printing keep the printer's own page instead of the report's
// page size.
void PreviewWindow::pageSetup()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().isEmpty() && m_printer->outputFormat() == QPrinter::NativeFormat) {
        setStatus(u"Nenhuma impressora instalada neste computador."_s);
        return;
    }
    QPageSetupDialog dlg(m_printer.get(), this);
    dlg.setObjectName(Names::pageSetupDialog);
    if (runWindow(&dlg) == QDialog::Accepted)
        m_customSetup = true;
}

void PreviewWindow::printReport()
{
    // Checks for installed printers before opening any dialog, and points to PDF export instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        setStatus(u"Nenhuma impressora instalada neste computador. Use \"Exportar PDF\"."_s);
        return;
    }
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dlg(m_printer.get(), this);
    dlg.setObjectName(Names::printDialog);
    if (runWindow(&dlg) != QDialog::Accepted)
        return;
    QString error;
    // m_customSetup tells printDocument to keep the page chosen in page setup.
    if (printDocument(m_doc, *m_printer, &error, m_customSetup))
        setStatus(u"Relatório enviado para %1."_s.arg(m_printer->printerName()));
    else
        setStatus(error);
}

} // namespace vellamar::report
