// The preview window: pages of a prepared report with print, open, save,
// PDF export, zoom, find, page list, page setup and navigation. It never
// edits the report.
#pragma once

#include "report/document.h"

#include <QDialog>
#include <QLatin1StringView>
#include <QPrinter>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

namespace vellamar::report {

class PageView;

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormPreview"};
        static constexpr QLatin1StringView toolbar{"BarraVisualizacao"};
        // The toolbar's commands (QAction) and what it shows between them.
        static constexpr QLatin1StringView print{"BtnImprimir"};
        static constexpr QLatin1StringView openFile{"BtnAbrir"};
        static constexpr QLatin1StringView saveFile{"BtnSalvar"};
        static constexpr QLatin1StringView exportPdf{"BtnExportar"};
        static constexpr QLatin1StringView zoomOut{"BtnZoomMenos"};
        static constexpr QLatin1StringView zoomShown{"LabelZoom"};
        static constexpr QLatin1StringView zoomIn{"BtnZoomMais"};
        static constexpr QLatin1StringView fitWidth{"BtnLarguraPagina"};
        static constexpr QLatin1StringView fitPage{"BtnPaginaInteira"};
        static constexpr QLatin1StringView findText{"EditLocalizar"};
        static constexpr QLatin1StringView find{"BtnLocalizar"};
        static constexpr QLatin1StringView pageSetup{"BtnConfigPagina"};
        static constexpr QLatin1StringView firstPage{"BtnPrimeira"};
        static constexpr QLatin1StringView previousPage{"BtnAnterior"};
        static constexpr QLatin1StringView pageShown{"LabelPagina"};
        static constexpr QLatin1StringView nextPage{"BtnProxima"};
        static constexpr QLatin1StringView lastPage{"BtnUltima"};
        static constexpr QLatin1StringView close{"BtnFechar"};
        static constexpr QLatin1StringView pageList{"ListaPaginas"};
        static constexpr QLatin1StringView pageArea{"AreaPagina"};
        static constexpr QLatin1StringView pageView{"PaginaVisualizada"};
        static constexpr QLatin1StringView status{"LabelStatus"};
        // The dialogs it opens.
        static constexpr QLatin1StringView fileDialog{"DialogoArquivo"};
        static constexpr QLatin1StringView pageSetupDialog{"DialogoConfigPagina"};
        static constexpr QLatin1StringView printDialog{"DialogoImprimir"};
    };

    explicit PreviewWindow(const Document &doc, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const Document &document() const { return m_doc; }
    int currentPage() const { return m_page; } // from 0
    double zoom() const { return m_zoom; }
    QString statusText() const;

    void setPage(int page);
    void setZoom(double zoom);
    // The page shown as wide as the view (the "Largura" button).
    void fitToWidth();
    // Looks for the text from the page after the current one, wrapping
    // round; false (and a status note) when nothing holds it.
    bool findNext(const QString &text);

    // The file operations of the toolbar, without their file dialogs.
    bool exportTo(const QString &pdfFile);
    bool saveTo(const QString &file);
    bool openFrom(const QString &file);

protected:
    // The first showing centres the window on the window it opens over.
    void showEvent(QShowEvent *event) override;

private:
    void placeOverOwner();
    void setDocument(const Document &doc);
    void refresh();
    void printReport();
    void pageSetup();
    void exportPdfAsk();
    void saveAsk();
    void openAsk();
    QString askFile(bool save, const QString &filter, const QString &suffix);
    void setStatus(const QString &text);

    Document m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_placed = false;
    QString m_found;
    std::unique_ptr<QPrinter> m_printer;
    bool m_customSetup = false;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QListWidget *m_pages = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace vellamar::report
