/*
 * Renders a report into a ReportDocument, shows it one page at a time in a scrolled
 * ReportPageView, and sends a chosen page range to a printer or a PDF file. produce() renders
 * through a GaugeSink that drives the footer progress bar; setDocument() stores the result, and
 * afterProduction() resets the page-range spin boxes, the navigation and the remembered zoom fit.
 * m_fit records whether the zoom follows the window (whole page or page width) or the slider, and
 * resizeEvent reapplies it. start() picks the output: a PDF file, a tray-aware job through
 * submitPrintJob when a paper source was set, or printReportDocument otherwise. Messages go to an
 * injected handler when one is set, otherwise to a warning box.
 */
#include "reports/ui/tpreviewform.h"
#include <QRegularExpression>
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "reports/ui/reportpageview.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// The gauge of page production.
class GaugeSink : public ProgressSink {
public:
    // The bar is not owned and must outlive the sink; produce() keeps the sink as a local for the
    // length of one render.
    explicit GaugeSink(QProgressBar *bar) : m_bar(bar) {}
    void begin(const QString &, int maximum) override
    {
        // The range is at least 0..1, so a zero maximum never gives the 0..0 range that
        // QProgressBar shows as a busy indicator.
        m_bar->setRange(0, std::max(1, maximum));
        m_bar->setValue(0);
        m_bar->show();
        m_timer.start();
    }
    void advance(int position) override
    {
        // Updates are throttled to one every 40 ms, because each one repaints and spins the event
        // loop. Positions reported in between are dropped.
        if (m_timer.elapsed() < 40)
            return;
        m_bar->setValue(position);
        // Rendering runs synchronously on the GUI thread, so this call is what lets the bar
        // repaint and the window respond during production.
        QCoreApplication::processEvents();
        m_timer.restart();
    }
    // Production started from the preview cannot be stopped; the sink never reports a cancel.
    bool cancelled() const override { return false; }
    // Throttling may have skipped the final positions, so the bar is filled outright.
    void end() override { m_bar->setValue(m_bar->maximum()); }

private:
    QProgressBar *m_bar;
    QElapsedTimer m_timer;
};

// Zoom limits in percent. They set the slider's range, and setZoomPercent clamps to them.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;

} // namespace

TPreviewForm::TPreviewForm(Session *session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Nyomtatás vezérlő"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildUi();
    if (m_session)
        InstallThemeOnShow(this, *m_session);
    // Print controls and page navigation stay off until afterProduction has a document to enable
    // them for.
    setControlsEnabled(false);
    // Fitting is deferred so it measures the viewport after the dialog has been laid out, not its
    // size at construction.
    QTimer::singleShot(100, this, [this] { zoomWholePage(); });
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_first = new QPushButton(QStringLiteral("Első (1)"), this);
    m_prev = new QPushButton(QStringLiteral("Előző"), this);
    m_next = new QPushButton(QStringLiteral("Következő"), this);
    m_last = new QPushButton(QStringLiteral("Utolsó"), this);
    m_whole = new QPushButton(QStringLiteral("Teljes kép"), this);
    m_width = new QPushButton(QStringLiteral("Teljes szélesség"), this);
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("TrackBar_Zoom"));
    m_zoom->setRange(kMinZoom, kMaxZoom);
    m_zoom->setValue(100);
    m_zoom->setMinimumWidth(140);
    for (QPushButton *b : {m_first, m_prev, m_next, m_last, m_whole, m_width})
        bar->addWidget(b);
    bar->addWidget(new QLabel(QStringLiteral("Nagyítás:"), this));
    bar->addWidget(m_zoom);
    bar->addStretch();
    auto *quit = new QPushButton(QStringLiteral("Kilépés"), this);
    bar->addWidget(quit);
    root->addLayout(bar);

    auto *body = new QHBoxLayout;
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The view is created without a parent; setWidget makes the scroll area its owner.
    m_view = new ReportPageView;
    // The view keeps a pointer to m_doc, which lives as long as this form; setDocument refills
    // m_doc in place.
    m_view->setDocument(&m_doc);
    m_scroll->setWidget(m_view);
    body->addWidget(m_scroll, 1);

    auto *out = new QGroupBox(QStringLiteral("Nyomtatás"), this);
    auto *form = new QVBoxLayout(out);
    m_toPrinter = new QRadioButton(QStringLiteral("Nyomtató:"), out);
    m_toPrinter->setChecked(true);
    form->addWidget(m_toPrinter);
    m_printers = new QComboBox(out);
    m_printers->setObjectName(QStringLiteral("ComboBoxPrinter"));
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    // The session's remembered printer is tried first, then the system default, then the first
    // entry (std::max turns -1 into 0).
    const QString current = m_session ? m_session->reportPrinter : QString();
    int idx = m_printers->findText(current);
    if (idx < 0)
        idx = m_printers->findText(QPrinterInfo::defaultPrinterName());
    m_printers->setCurrentIndex(std::max(0, idx));
    form->addWidget(m_printers);
    m_toPdf = new QRadioButton(QStringLiteral("PDF fájl ..."), out);
    form->addWidget(m_toPdf);
    m_pdfLabel = new QLabel(out);
    m_pdfLabel->setWordWrap(true);
    form->addWidget(m_pdfLabel);
    auto *range = new QFormLayout;
    m_from = new QSpinBox(out);
    m_from->setObjectName(QStringLiteral("SpinEdit_tol"));
    m_to = new QSpinBox(out);
    m_to->setObjectName(QStringLiteral("SpinEdit_ig"));
    m_copies = new QSpinBox(out);
    m_copies->setObjectName(QStringLiteral("SpinEdit_peldany"));
    m_copies->setRange(1, 99);
    range->addRow(QStringLiteral("Oldaltól:"), m_from);
    range->addRow(QStringLiteral("Oldalig:"), m_to);
    range->addRow(QStringLiteral("Példány:"), m_copies);
    form->addLayout(range);
    m_start = new QPushButton(QStringLiteral("Indít"), out);
    form->addWidget(m_start);
    form->addStretch();
    body->addWidget(out);
    root->addLayout(body, 1);

    auto *foot = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("Lap: "), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setMinimumWidth(160);
    m_status->setToolTip(QStringLiteral("Kattintás: nyomtatás ettől a laptól a végéig; dupla kattintás: csak ez a lap"));
    m_status->installEventFilter(this);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setMaximumWidth(300);
    foot->addWidget(m_status);
    foot->addStretch();
    foot->addWidget(m_gauge);
    root->addLayout(foot);

    connect(m_first, &QPushButton::clicked, this, &TPreviewForm::firstPage);
    connect(m_prev, &QPushButton::clicked, this, &TPreviewForm::previousPage);
    connect(m_next, &QPushButton::clicked, this, &TPreviewForm::nextPage);
    connect(m_last, &QPushButton::clicked, this, &TPreviewForm::lastPage);
    connect(m_whole, &QPushButton::clicked, this, &TPreviewForm::zoomWholePage);
    connect(m_width, &QPushButton::clicked, this, &TPreviewForm::zoomPageWidth);
    // Slider value 150 becomes a zoom factor of 1.5 on the view.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int v) {
        m_view->setZoom(v / 100.0);
    });
    // sliderMoved fires only on a user drag, not on setValue. A programmatic fit keeps m_fit,
    // while a manual drag stops the automatic refit on resize.
    connect(m_zoom, &QSlider::sliderMoved, this, [this] { m_fit = Fit::None; });
    // The choice is written back to the session at once. An empty name, such as one from a cleared
    // combo box, is ignored.
    connect(m_printers, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        if (m_session && !name.isEmpty())
            m_session->reportPrinter = name;
    });
    connect(m_toPdf, &QRadioButton::clicked, this, &TPreviewForm::askPdfFile);
    // A failure with empty error text shows nothing.
    connect(m_start, &QPushButton::clicked, this, [this] {
        const Status s = start();
        if (!s && !s.error().isEmpty())
            message(DialogCaption(), s.error());
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TPreviewForm::setControlsEnabled(bool enabled)
{
    // An initializer_list of QWidget* is spelled out because the widgets have different types.
    // Navigation is only switched off here; updateNavigation turns it back on from the current
    // page.
    for (QWidget *w : std::initializer_list<QWidget *>{m_toPrinter, m_toPdf, m_printers, m_from, m_to, m_copies, m_start})
        w->setEnabled(enabled);
    if (!enabled)
        for (QPushButton *b : {m_first, m_prev, m_next, m_last})
            b->setEnabled(false);
}

Status TPreviewForm::produce(const ReportDefinition &report, ReportDataSource &source)
{
    setControlsEnabled(false);
    GaugeSink gauge(m_gauge);
    auto doc = renderReport(report, source, &gauge);
    // The error is shown here before the status is returned, so callers need not report it again.
    if (!doc) {
        message(DialogCaption(), doc.error());
        return doc.status();
    }
    setDocument(std::move(doc.value()));
    return Status::success();
}

void TPreviewForm::setDocument(ReportDocument doc)
{
    // m_doc keeps its address, and the view is handed it again after the new contents have been
    // moved in.
    m_doc = std::move(doc);
    m_view->setDocument(&m_doc);
    // A title made of empty parts (" - ") adds nothing to the caption.
    static const QRegularExpression separators(QStringLiteral("^[\\s-]+|[\\s-]+$"));
    const QString title = QString(m_doc.title).remove(separators);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Nyomtatás vezérlő") : QStringLiteral("Nyomtatás vezérlő - ") + title);
    afterProduction();
}

void TPreviewForm::afterProduction()
{
    const int n = m_doc.pageCount();
    // The gauge is shown full no matter how far production got.
    m_gauge->setRange(0, 100);
    m_gauge->setValue(100);
    setControlsEnabled(true);
    // With 5 pages both spin boxes range 1..5, with from set to 1 and to set to 5. With no pages
    // they range 0..0 and hold 0.
    m_from->setRange(n > 0 ? 1 : 0, n);
    m_to->setRange(n > 0 ? 1 : 0, n);
    m_from->setValue(n > 0 ? 1 : 0);
    m_to->setValue(n);
    m_last->setText(QStringLiteral("Utolsó lap (%1)").arg(n));
    m_page = 0;
    showPage(n > 0 ? 1 : 0);
    // The fit is reapplied because the new document may have a different page size.
    if (m_fit == Fit::WholePage)
        zoomWholePage();
    else if (m_fit == Fit::PageWidth)
        zoomPageWidth();
}

void TPreviewForm::setCopies(int copies)
{
    // Copies are at least 1; the spin box's range of 1..99 caps values above that.
    m_copies->setValue(std::max(1, copies));
}

void TPreviewForm::showPage(int page)
{
    const int n = m_doc.pageCount();
    // Without pages the view is never given a page, and the status reads "Lap: 0".
    if (n == 0) {
        m_page = 0;
    } else {
        // Out-of-range requests are clamped, so previousPage on page 1 asks for 0 and stays on 1.
        // The view takes a zero-based index.
        m_page = std::clamp(page, 1, n);
        m_view->setPage(m_page - 1);
    }
    m_status->setText(QStringLiteral("Lap: %1").arg(m_page));
    updateNavigation();
}

void TPreviewForm::updateNavigation()
{
    const int n = m_doc.pageCount();
    // With no pages m_page is 0, so all four buttons are disabled.
    m_first->setEnabled(m_page > 1);
    m_prev->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < n);
    m_last->setEnabled(m_page < n);
}

void TPreviewForm::setZoomPercent(int percent)
{
    // The view's zoom is set directly as well, because setValue emits no valueChanged when the
    // clamped value equals the current one.
    m_zoom->setValue(std::clamp(percent, kMinZoom, kMaxZoom));
    m_view->setZoom(m_zoom->value() / 100.0);
}

int TPreviewForm::zoomPercent() const
{
    return m_zoom->value();
}

void TPreviewForm::zoomWholePage()
{
    m_fit = Fit::WholePage;
    const QSizeF units = m_doc.page.pageSizeUnits();
    const QSize area = m_scroll->viewport()->size() - QSize(40, 40);
    // The smaller of the two ratios makes the whole page fit. For example, a viewport of 840×1000
    // gives an area of 800×960; a page of 800×1100 units gives min(1.0, 0.8727), which becomes
    // 87%.
    const double z = std::min(area.width() / units.width(), area.height() / units.height());
    setZoomPercent(int(z * 100));
}

void TPreviewForm::zoomPageWidth()
{
    m_fit = Fit::PageWidth;
    const QSizeF units = m_doc.page.pageSizeUnits();
    // A vertical scrollbar's width and 30 px are reserved, so the page still fits once the
    // scrollbar appears. For example, a 1000 px viewport with a 17 px scrollbar and a 700-unit
    // page gives 953/700, which becomes 136%.
    const int area = m_scroll->viewport()->width() - 30 - m_scroll->verticalScrollBar()->sizeHint().width();
    setZoomPercent(int(area / units.width() * 100));
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fit modes follow the window. After a manual slider drag (Fit::None) the zoom stays as set.
    if (m_fit == Fit::WholePage)
        zoomWholePage();
    else if (m_fit == Fit::PageWidth)
        zoomPageWidth();
}

void TPreviewForm::statusBarClicked()
{
    // The range becomes the current page through the last page; nothing happens without pages.
    if (m_page > 0)
        setPageRange(m_page, m_doc.pageCount());
}

void TPreviewForm::statusBarDoubleClicked()
{
    if (m_page > 0)
        setPageRange(m_page, m_page);
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed only on m_status. A double click first delivers a press, which sets
    // current..last, and then the double click narrows the range to the current page alone.
    // Returning true consumes both events.
    if (watched == m_status) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            statusBarDoubleClicked();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            statusBarClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::choosePrinter(const QString &name)
{
    m_toPrinter->setChecked(true);
    // An unknown name is appended so it can be selected. The selection change then also stores it
    // in the session.
    int idx = m_printers->findText(name);
    if (idx < 0) {
        m_printers->addItem(name);
        idx = m_printers->count() - 1;
    }
    m_printers->setCurrentIndex(idx);
}

bool TPreviewForm::choosePdfFile(const QString &path)
{
    // A rejected name switches back to printer output and leaves m_pdfFile as it was.
    if (!path.endsWith(QLatin1String(".PDF"), Qt::CaseInsensitive)) {
        m_toPrinter->setChecked(true);
        return false;
    }
    m_pdfFile = path;
    m_toPdf->setChecked(true);
    m_pdfLabel->setText(QFileInfo(path).fileName());
    return true;
}

void TPreviewForm::askPdfFile()
{
    // The dialog opens on the previously chosen file.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF fájl"), m_pdfFile,
                                                      QStringLiteral("Adobe Portable Document Format (*.PDF *.pdf)"));
    // After a cancel or a non-PDF name, the PDF option stays checked only if an earlier file
    // exists.
    if (path.isEmpty() || !choosePdfFile(path)) {
        if (m_pdfFile.isEmpty())
            m_toPrinter->setChecked(true);
    }
}

void TPreviewForm::setPageRange(int from, int to)
{
    // Values outside the range set by afterProduction are clamped by the spin boxes.
    m_from->setValue(from);
    m_to->setValue(to);
}

int TPreviewForm::fromPage() const { return m_from->value(); }
int TPreviewForm::toPage() const { return m_to->value(); }
int TPreviewForm::copies() const { return m_copies->value(); }

void TPreviewForm::setPaperSource(int code, const QMap<int, QString> &inputSlots)
{
    PrintJobOptions job;
    job.paperSource = code;
    job.inputSlots = inputSlots;
    // Only the tray part is stored. Printer, copies and pages are filled in by trayJob, so they
    // reflect the controls at the moment "Indít" is pressed.
    m_tray = job;
}

std::optional<PrintJobOptions> TPreviewForm::trayJob() const
{
    if (!m_tray)
        return std::nullopt;
    // Example: with the tray set, printer "P1", 2 copies and pages 3..4, the job carries all of
    // these plus the document title as its name.
    PrintJobOptions job = *m_tray;
    job.printerName = m_printers->currentText();
    job.copies = copies();
    job.fromPage = fromPage();
    job.toPage = toPage();
    job.jobName = m_doc.title;
    return job;
}

Status TPreviewForm::start()
{
    // An empty document and a PDF target without a file name both end quietly as success.
    if (m_doc.pageCount() == 0)
        return Status::success();
    if (m_toPdf->isChecked()) {
        if (m_pdfFile.isEmpty())
            return Status::success();
        // The PDF output honours the page range but not the copy count.
        return writePdf(m_pdfFile, m_doc, fromPage(), toPage());
    }
    const QString printer = m_printers->currentText();
    if (!hasUsablePrinter(printer))
        return Status::failure(kNoPrinterMessage);
    // A paper source of the document's own takes precedence over the plain print request.
    if (const auto job = trayJob()) {
        // The wait cursor covers the synchronous print call and is restored on each path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Status s = submitPrintJob(m_doc, *job);
        QApplication::restoreOverrideCursor();
        return s;
    }
    PrintRequest request;
    request.printerName = printer;
    request.copies = copies();
    request.fromPage = fromPage();
    request.toPage = toPage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status s = printReportDocument(m_doc, request);
    QApplication::restoreOverrideCursor();
    return s;
}

void TPreviewForm::message(const QString &caption, const QString &text)
{
    // An installed handler replaces the warning box entirely.
    if (m_messages) {
        m_messages(caption, text);
        return;
    }
    ShowMessage(this, caption, text, QMessageBox::Warning);
}

} // namespace tovrin
