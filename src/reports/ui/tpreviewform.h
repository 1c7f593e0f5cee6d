#pragma once
// "Nyomtatás vezérlő": the preview of every banded report. Shows the produced pages with
// navigation and zoom, and prints a page range in copies on a chosen printer or writes it
// into a PDF file.
#include "core/session.h"
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include "reports/printjob.h"
#include "reports/reportdocument.h"
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace tovrin {

class ReportPageView;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(Session *session, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // Produces the pages (the gauge runs, the print controls wait), then shows page 1.
    Status produce(const ReportDefinition &report, ReportDataSource &source);
    // Shows pages produced elsewhere.
    void setDocument(ReportDocument doc);
    const ReportDocument &document() const { return m_doc; }

    void setCopies(int copies);
    // A document with a paper source of its own (an invoice's first copy): printing from the
    // preview hands it to the printing system with that tray, as the batch printing does.
    void setPaperSource(int code, const QMap<int, QString> &inputSlots);
    // The job "Indít" hands to the printing system with the tray: the chosen printer, copies
    // and pages; none without a paper source of the document's own.
    std::optional<PrintJobOptions> trayJob() const;

    // Navigation and zoom.
    int currentPage() const { return m_page; }    // 1-based, 0 without pages
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_doc.pageCount()); }
    void zoomWholePage();
    void zoomPageWidth();
    void setZoomPercent(int percent);
    int zoomPercent() const;

    // Status bar: a click selects current..last page, a double click the current page only.
    void statusBarClicked();
    void statusBarDoubleClicked();

    // Output choice and "Indít".
    void choosePrinter(const QString &name);
    // The PDF target; only a name ending in ".PDF" (any case) is taken.
    bool choosePdfFile(const QString &path);
    void setPageRange(int from, int to);
    int fromPage() const;
    int toPage() const;
    int copies() const;
    Status start();

    using MessageHandler = std::function<void(const QString &caption, const QString &text)>;
    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void setControlsEnabled(bool enabled);
    void afterProduction();
    void updateNavigation();
    void askPdfFile();
    void message(const QString &caption, const QString &text);

    Session *m_session = nullptr;
    std::optional<PrintJobOptions> m_tray;   // set: printing goes through the printing system with the tray
    ReportDocument m_doc;
    int m_page = 0;
    QString m_pdfFile;
    MessageHandler m_messages;
    enum class Fit { None, WholePage, PageWidth } m_fit = Fit::WholePage;

    ReportPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_whole = nullptr;
    QPushButton *m_width = nullptr;
    QSlider *m_zoom = nullptr;
    QRadioButton *m_toPrinter = nullptr;
    QRadioButton *m_toPdf = nullptr;
    QComboBox *m_printers = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QSpinBox *m_copies = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_pdfLabel = nullptr;
};

} // namespace tovrin
