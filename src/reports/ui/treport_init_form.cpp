/*
 * A settings panel shown before a banded report is output. It holds paper size, orientation,
 * margins, font size, copies, printer, empty-column hiding, and an ordered, checkable column list
 * with per-column width limits. setReport must come first, because most actions do nothing without
 * a report and source; showPanel() then loads the slot's settings and runs modally. Each output
 * (preview, direct print, export) wraps its work in beginRun()/endRun() and goes through
 * ReportPrepare(), which checks margins, copies the controls into the report's page setup and the
 * slot, and runs prepareReport with the progress sink; saveSlot() then writes the slot to the
 * settings database. While a run or scan is active, the quit button, reject and window close only
 * request cancellation.
 */
#include "reports/ui/treport_init_form.h"
#include "core/numbers.h"
#include "reports/fieldformat.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "reports/reportsettingsstore.h"
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "core/ui/taggedcontrols.h"
#include "core/ui/theme.h"
#include "reports/ui/progressformsink.h"
#include "reports/ui/tpreviewform.h"
#include "reports/ui/treport_init_oszlop_tul_form.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Custom data roles on each list item carry the field number and the min/max size beside the
// caption; columnList reads them back.
enum Roles { FieldNoRole = Qt::UserRole + 1, SizeMinRole, SizeMaxRole };

// Controls that an output disables while it runs.
constexpr int kRunTag = 10000;

const QString kOpenError = QStringLiteral("Hiba a report adatbázisának megnyitásakor (Report_Init 528 sor)");
const QString kEmptyCaption = QStringLiteral("Üres lista");
const QString kEmptyText = QStringLiteral("A megadott feltételeknek egyetlen tétel sem felel meg.");
const QString kQuitText = QStringLiteral("Kilépés");
const QString kCancelText = QStringLiteral("Megszakítás");

// Said before the output, so a clerk never takes a list with missing columns for the whole.
QString droppedColumnsText(int count)
{
    // For example, a count of 3 names three checked columns that were left off the page.
    return QStringLiteral("%1 kijelölt oszlop nem fér el a lapon, ezért kimarad a listából.\n"
                          "Kisebb betűmérettel, fekvő lappal vagy kisebb margókkal több oszlop fér el.")
        .arg(count);
}

} // namespace

// A sink without a window is installed at once, so m_progress is never null, even before
// setProgressWindow.
TReport_Init_Form::TReport_Init_Form(const ReportEnvironment &env, QWidget *parent)
    : QDialog(parent), m_env(env), m_progress(std::make_unique<ProgressFormSink>(nullptr, this))
{
    setObjectName(QStringLiteral("Report_Init_Form"));
    setWindowTitle(QStringLiteral("Nyomtatást vezérlő panel"));
    buildUi();
    if (m_env.session)
        InstallThemeOnShow(this, *m_env.session);
}

void TReport_Init_Form::setProgressWindow(TProgress_Form *window)
{
    // The previous sink is destroyed. Outputs use the sink only through get() during a run, so
    // this must not be called while one is active.
    m_progress = std::make_unique<ProgressFormSink>(window, this);
}

TReport_Init_Form::~TReport_Init_Form() = default;

void TReport_Init_Form::buildUi()
{
    auto *root = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Nyomtatást vezérlő panel"), this);
    header->setObjectName(QStringLiteral("PanelFej"));
    QFont hf = header->font();
    hf.setPointSize(14);
    hf.setBold(true);
    header->setFont(hf);
    root->addWidget(header);

    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);

    // Page settings on the left.
    auto *pageBox = new QGroupBox(QStringLiteral("Oldal beállítások"), this);
    auto *grid = new QGridLayout(pageBox);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Papír:"), pageBox), row, 0);
    ComboBox_Meret = new QComboBox(pageBox);
    ComboBox_Meret->setObjectName(QStringLiteral("ComboBox_Meret"));
    ComboBox_Meret->addItems({QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5")});
    grid->addWidget(ComboBox_Meret, row, 1);
    auto *orient = new QHBoxLayout;
    SpeedButton_allo = new QToolButton(pageBox);
    SpeedButton_allo->setObjectName(QStringLiteral("SpeedButton_allo"));
    SpeedButton_allo->setText(QStringLiteral("Álló"));
    SpeedButton_allo->setToolTip(QStringLiteral("Álló lap"));
    SpeedButton_allo->setCheckable(true);
    SpeedButton_fekvo = new QToolButton(pageBox);
    SpeedButton_fekvo->setObjectName(QStringLiteral("SpeedButton_fekvo"));
    SpeedButton_fekvo->setText(QStringLiteral("Fekvő"));
    SpeedButton_fekvo->setToolTip(QStringLiteral("Fekvő lap"));
    SpeedButton_fekvo->setCheckable(true);
    auto *orientGroup = new QButtonGroup(this);
    orientGroup->setExclusive(true);
    orientGroup->addButton(SpeedButton_allo);
    orientGroup->addButton(SpeedButton_fekvo);
    // The exclusive group keeps exactly one orientation checked, and portrait is the starting
    // choice.
    SpeedButton_allo->setChecked(true);
    orient->addWidget(SpeedButton_allo);
    orient->addWidget(SpeedButton_fekvo);
    orient->addStretch();
    grid->addLayout(orient, row++, 2, 1, 2);

    // Puts a label in column c and the edit in c+1. The validator accepts any run of digits, dots
    // and commas, including empty text. When editing finishes, the text is normalised and copied
    // into the page setup.
    const auto marginEdit = [&](const QString &caption, const QString &name, int r, int c) {
        grid->addWidget(new QLabel(caption, pageBox), r, c);
        auto *e = new QLineEdit(pageBox);
        e->setObjectName(name);
        e->setMaximumWidth(60);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
        grid->addWidget(e, r, c + 1);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { normaliseMargin(e); });
        return e;
    };
    // Right and left margins share the first margin row (right at column 2, left at 0), and the
    // row++ on the left margin moves top and bottom to the next row.
    Edit_JM = marginEdit(QStringLiteral("Jobb margó:"), QStringLiteral("Edit_JM"), row, 2);
    Edit_BM = marginEdit(QStringLiteral("Bal margó:"), QStringLiteral("Edit_BM"), row++, 0);
    Edit_FM = marginEdit(QStringLiteral("Felső margó:"), QStringLiteral("Edit_FM"), row, 0);
    Edit_AM = marginEdit(QStringLiteral("Alsó margó:"), QStringLiteral("Edit_AM"), row++, 2);

    grid->addWidget(new QLabel(QStringLiteral("Betű méret:"), pageBox), row, 0);
    SpinEdit_fontsize = new QSpinBox(pageBox);
    SpinEdit_fontsize->setObjectName(QStringLiteral("SpinEdit_fontsize"));
    SpinEdit_fontsize->setRange(4, 40);
    SpinEdit_fontsize->setValue(10);
    grid->addWidget(SpinEdit_fontsize, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Példány:"), pageBox), row, 2);
    SpinEditPeldany = new QSpinBox(pageBox);
    SpinEditPeldany->setObjectName(QStringLiteral("SpinEditPeldany"));
    SpinEditPeldany->setRange(1, 99);
    grid->addWidget(SpinEditPeldany, row++, 3);

    grid->addWidget(new QLabel(QStringLiteral("Nyomtató:"), pageBox), row, 0);
    ComboBoxPrinter = new QComboBox(pageBox);
    ComboBoxPrinter->setObjectName(QStringLiteral("ComboBoxPrinter"));
    ComboBoxPrinter->setMinimumContentsLength(24);
    grid->addWidget(ComboBoxPrinter, row++, 1, 1, 3);

    CheckBox_EmptyCol = new QCheckBox(QStringLiteral("Üres oszlopok elrejtése és oszlopok "), pageBox);
    CheckBox_EmptyCol->setObjectName(QStringLiteral("CheckBox_EmptyCol"));
    grid->addWidget(CheckBox_EmptyCol, row++, 0, 1, 4);
    auto *cont = new QLabel(QStringLiteral("tömörítése a fejrész figyelembevétele nélkül."), pageBox);
    cont->setContentsMargins(22, 0, 0, 0);
    grid->addWidget(cont, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    body->addWidget(pageBox);

    // The column list on the right.
    auto *colBox = new QVBoxLayout;
    colBox->addWidget(new QLabel(QStringLiteral("Nyomtatásra kerülő oszlopok:"), this));
    CheckListBox_Fields = new QListWidget(this);
    CheckListBox_Fields->setObjectName(QStringLiteral("CheckListBox_Fields"));
    CheckListBox_Fields->setDragDropMode(QAbstractItemView::InternalMove);
    CheckListBox_Fields->setDefaultDropAction(Qt::MoveAction);
    CheckListBox_Fields->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckListBox_Fields->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox_Fields->setMinimumWidth(220);
    connect(CheckListBox_Fields, &QWidget::customContextMenuRequested, this, &TReport_Init_Form::columnContextMenu);
    connect(CheckListBox_Fields, &QListWidget::itemDoubleClicked, this, [this] { editColumnProperties(); });
    colBox->addWidget(CheckListBox_Fields, 1);
    body->addLayout(colBox, 1);

    // Actions.
    auto *buttons = new QHBoxLayout;
    m_previewButton = new QPushButton(QStringLiteral("Képernyős előnézet"), this);
    m_previewButton->setObjectName(QStringLiteral("Button_Elonezet"));
    m_printButton = new QPushButton(QStringLiteral("Közvetlen nyomtatás"), this);
    m_printButton->setObjectName(QStringLiteral("Button_Nyomtatas"));
    m_exportButton = new QPushButton(QStringLiteral("Exportálás fájlba"), this);
    m_exportButton->setObjectName(QStringLiteral("Button_Export"));
    m_exportButton->setToolTip(QStringLiteral("Export (PDF,RTF,XLS,CSV)"));
    m_quitButton = new QPushButton(kQuitText, this);
    m_quitButton->setObjectName(QStringLiteral("Button_Kilepes"));
    buttons->addWidget(m_previewButton);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_exportButton);
    buttons->addStretch();
    buttons->addWidget(m_quitButton);
    root->addLayout(buttons);
    m_previewButton->setDefault(true);
    connect(m_previewButton, &QPushButton::clicked, this, &TReport_Init_Form::preview);
    connect(m_printButton, &QPushButton::clicked, this, &TReport_Init_Form::printDirect);
    connect(m_exportButton, &QPushButton::clicked, this, &TReport_Init_Form::exportWithDialog);
    connect(m_quitButton, &QPushButton::clicked, this, &TReport_Init_Form::quitOrCancel);

    // These controls carry kRunTag, so EnableTaggedControls disables them during a run. The quit
    // button is left out, so it stays usable as the cancel button.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox_Meret, SpeedButton_allo, SpeedButton_fekvo, Edit_JM, Edit_BM,
                                                       Edit_FM, Edit_AM, SpinEdit_fontsize, SpinEditPeldany, ComboBoxPrinter,
                                                       CheckBox_EmptyCol, CheckListBox_Fields, m_previewButton,
                                                       m_printButton, m_exportButton})
        SetTag(w, kRunTag);
}

// The report and source are kept as raw pointers and are used by every output, so they must stay
// valid while the panel is in use.
void TReport_Init_Form::setReport(ReportDefinition *report, ReportDataSource *source, int slot, ReportBandLayout layout)
{
    m_report = report;
    m_source = source;
    m_slot = slot;
    m_layout = layout;
}

int TReport_Init_Form::showPanel()
{
    // Settings are reloaded on every showing, so the controls start from the slot each time.
    loadSettings();
    return exec();
}

void TReport_Init_Form::fillPrinters()
{
    ComboBoxPrinter->clear();
    ComboBoxPrinter->addItems(QPrinterInfo::availablePrinterNames());
    QString wanted;
    if (m_env.session) {
        // The configured printer overwrites the session's report printer, so each showing starts
        // from the configured one.
        m_env.session->reportPrinter = m_env.session->config.Printer;
        wanted = m_env.session->reportPrinter;
    }
    // The order of choice is the configured printer, then the system default. A non-empty
    // configured name that is still missing is appended. Failing all of these, the first entry is
    // used.
    int idx = ComboBoxPrinter->findText(wanted);
    if (idx < 0)
        idx = ComboBoxPrinter->findText(QPrinterInfo::defaultPrinterName());
    if (idx < 0 && !wanted.isEmpty()) {
        // A configured printer this workstation does not know stays visible as the choice.
        ComboBoxPrinter->addItem(wanted);
        idx = ComboBoxPrinter->count() - 1;
    }
    ComboBoxPrinter->setCurrentIndex(std::max(0, idx));
}

void TReport_Init_Form::loadSettings()
{
    fillPrinters();
    SpinEditPeldany->setValue(1);
    SpinEdit_fontsize->setValue(10);

    const ReportSlotSettings defaults;
    // Saved settings are used only when the slot is marked present; otherwise default-constructed
    // settings fill the controls.
    const ReportSlotSettings &s = (m_env.slotTable && m_env.slotTable->slot(m_slot).present) ? m_env.slotTable->slot(m_slot)
                                                                                               : defaults;
    // The paper index is clamped to the three items A3, A4 and A5. oriental 1 means landscape, and
    // any other value portrait.
    ComboBox_Meret->setCurrentIndex(std::clamp(s.page, 0, 2));
    (s.oriental == 1 ? SpeedButton_fekvo : SpeedButton_allo)->setChecked(true);
    Edit_JM->setText(s.marginRight);
    Edit_BM->setText(s.marginLeft);
    Edit_FM->setText(s.marginTop);
    Edit_AM->setText(s.marginBottom);
    CheckBox_EmptyCol->setChecked(s.emptyCol);
    // A font size of zero or less falls back to 10.
    SpinEdit_fontsize->setValue(s.fontSize > 0 ? s.fontSize : 10);
    restoreDefaultColumns();
}

void TReport_Init_Form::restoreDefaultColumns()
{
    if (!m_report)
        return;
    const ReportSlotSettings defaults;
    // The column list is built from the slot even when it is not marked present; only a missing
    // slot table gives the defaults.
    const ReportSlotSettings &s = m_env.slotTable ? m_env.slotTable->slot(m_slot) : defaults;
    fillColumnList(buildColumnList(*m_report, s));
}

void TReport_Init_Form::fillColumnList(const QList<ColumnListEntry> &entries)
{
    CheckListBox_Fields->clear();
    for (const ColumnListEntry &e : entries) {
        // An empty caption is shown as the field number in brackets, for example "(7)". columnList
        // reads the item text back, so that text becomes the caption.
        auto *item = new QListWidgetItem(e.caption.isEmpty() ? QStringLiteral("(%1)").arg(e.fieldno) : e.caption);
        // Items are draggable but not drop-enabled, so under InternalMove they are reordered
        // between rows, never dropped onto one another.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(e.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(FieldNoRole, e.fieldno);
        item->setData(SizeMinRole, e.sizeMin);
        item->setData(SizeMaxRole, e.sizeMax);
        CheckListBox_Fields->addItem(item);
    }
}

QList<ColumnListEntry> TReport_Init_Form::columnList() const
{
    QList<ColumnListEntry> out;
    for (int i = 0; i < CheckListBox_Fields->count(); ++i) {
        const QListWidgetItem *item = CheckListBox_Fields->item(i);
        ColumnListEntry e;
        e.fieldno = item->data(FieldNoRole).toInt();
        e.checked = item->checkState() == Qt::Checked;
        e.sizeMin = item->data(SizeMinRole).toInt();
        e.sizeMax = item->data(SizeMaxRole).toInt();
        e.caption = item->text();
        out << e;
    }
    return out;
}

void TReport_Init_Form::moveColumn(int from, int to)
{
    // Out-of-range or equal indices are ignored. The insert happens after the removal: moving 0 to
    // 2 in [a,b,c] takes a, leaving [b,c], and gives [b,c,a].
    if (from < 0 || from >= CheckListBox_Fields->count() || to < 0 || to >= CheckListBox_Fields->count() || from == to)
        return;
    QListWidgetItem *item = CheckListBox_Fields->takeItem(from);
    CheckListBox_Fields->insertItem(to, item);
    CheckListBox_Fields->setCurrentItem(item);
}

void TReport_Init_Form::setColumnChecked(int row, bool checked)
{
    // An out-of-range row has no item and is skipped.
    if (QListWidgetItem *item = CheckListBox_Fields->item(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TReport_Init_Form::checkAll(bool checked)
{
    for (int i = 0; i < CheckListBox_Fields->count(); ++i)
        setColumnChecked(i, checked);
}

void TReport_Init_Form::setColumnSizes(int row, int sizeMin, int sizeMax)
{
    QListWidgetItem *item = CheckListBox_Fields->item(row);
    if (!item)
        return;
    item->setData(SizeMinRole, sizeMin);
    item->setData(SizeMaxRole, sizeMax);
    // Kept in the slot at once; the database gets it with the next output.
    if (m_env.slotTable) {
        const int fieldno = item->data(FieldNoRole).toInt();
        for (ReportSlotColumn &c : m_env.slotTable->slot(m_slot).columns) {
            if (c.fieldno == fieldno) {
                c.sizeMin = sizeMin;
                c.sizeMax = sizeMax;
            }
        }
    }
}

void TReport_Init_Form::columnContextMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Mindet kijelöli"), this, [this] { checkAll(true); });
    menu.addAction(QStringLiteral("Minden kijelölést töröl"), this, [this] { checkAll(false); });
    menu.addAction(QStringLiteral("Alapértelmezett beállítás"), this, &TReport_Init_Form::restoreDefaultColumns);
    menu.addSeparator();
    QAction *props = menu.addAction(QStringLiteral("Oszlop tulajdonságok"), this, &TReport_Init_Form::editColumnProperties);
    // Without a current item there is nothing to edit, so the action is disabled.
    props->setEnabled(CheckListBox_Fields->currentItem() != nullptr);
    menu.exec(CheckListBox_Fields->viewport()->mapToGlobal(pos));
}

void TReport_Init_Form::editColumnProperties()
{
    const int row = CheckListBox_Fields->currentRow();
    QListWidgetItem *item = CheckListBox_Fields->item(row);
    if (!item)
        return;
    TReport_Init_oszlop_tul_Form dlg(this);
    dlg.setColumn(item->text(), item->data(SizeMinRole).toInt(), item->data(SizeMaxRole).toInt());
    if (dlg.exec() == QDialog::Accepted)
        setColumnSizes(row, dlg.sizeMin(), dlg.sizeMax());
}

void TReport_Init_Form::normaliseMargin(QLineEdit *edit)
{
    // The text is rewritten from its parsed number, so the edit and the report's page setup carry
    // the same value.
    edit->setText(plainNumberText(SafeStrToFloat(edit->text())));
    applyPageSetup();
}

void TReport_Init_Form::applyPageSetup()
{
    // Without a report only the controls hold the values.
    if (!m_report)
        return;
    ReportPageSetup &p = m_report->page;
    // The combo box index 0..2 maps directly onto PaperSize.
    p.paper = PaperSize(std::clamp(ComboBox_Meret->currentIndex(), 0, 2));
    p.orientation = SpeedButton_fekvo->isChecked() ? PageOrientation::Landscape : PageOrientation::Portrait;
    p.marginRight = SafeStrToFloat(Edit_JM->text());
    p.marginLeft = SafeStrToFloat(Edit_BM->text());
    p.marginTop = SafeStrToFloat(Edit_FM->text());
    p.marginBottom = SafeStrToFloat(Edit_AM->text());
}

bool TReport_Init_Form::checkMargins()
{
    // The raw texts are format-checked first. Only after that are they parsed into the page setup
    // for the size check. m_report must be set; both callers check it first.
    ReportSlotSettings probe;
    probe.marginRight = Edit_JM->text();
    probe.marginLeft = Edit_BM->text();
    probe.marginTop = Edit_FM->text();
    probe.marginBottom = Edit_AM->text();
    if (Status s = checkReportMargins(probe); !s) {
        message(DialogCaption(), s.error());
        return false;
    }
    applyPageSetup();
    const QSizeF page = m_report->page.pageSizeMm();
    const ReportPageSetup &p = m_report->page;
    // At least 20 mm must remain each way. For example, a 210 mm wide page with margins of 100 and
    // 95 leaves 15 mm and is refused.
    if (page.width() - p.marginLeft - p.marginRight < 20 || page.height() - p.marginTop - p.marginBottom < 20) {
        message(DialogCaption(), QStringLiteral("A margók túl nagyok: a lapon nem marad hely a listának."));
        return false;
    }
    return true;
}

void TReport_Init_Form::storeIntoSlot()
{
    // The printer goes into both the configuration and the session, so the next fillPrinters picks
    // it again.
    if (m_env.session) {
        const QString printer = ComboBoxPrinter->currentText();
        m_env.session->config.Printer = printer;
        m_env.session->reportPrinter = printer;
    }
    if (!m_env.slotTable)
        return;
    ReportSlotSettings &s = m_env.slotTable->slot(m_slot);
    // Marking the slot present makes the next loadSettings use it. The columns are rewritten in
    // list order, so a drag reorder is kept.
    s.present = true;
    s.page = ComboBox_Meret->currentIndex();
    s.oriental = SpeedButton_fekvo->isChecked() ? 1 : 0;
    s.marginRight = Edit_JM->text();
    s.marginLeft = Edit_BM->text();
    s.marginTop = Edit_FM->text();
    s.marginBottom = Edit_AM->text();
    s.fontSize = SpinEdit_fontsize->value();
    s.emptyCol = CheckBox_EmptyCol->isChecked();
    s.columns.clear();
    for (const ColumnListEntry &e : columnList())
        s.columns << ReportSlotColumn{e.fieldno, e.checked, e.sizeMin, e.sizeMax};
}

bool TReport_Init_Form::saveSlot()
{
    // With nowhere to save, saving counts as success so the output goes ahead.
    if (!m_env.slotTable || !m_env.session || !m_env.storesSettings())
        return true;
    const ReportSettingsStore store(m_env.settingsDatabase());
    if (Status s = store.saveSlot(m_env.session->userId, m_slot, *m_env.slotTable); !s) {
        message(DialogCaption(), s.error());
        return false;
    }
    return true;
}

bool TReport_Init_Form::ReportPrepare()
{
    if (!m_report || !m_source)
        return false;
    if (!checkMargins())
        return false;
    applyPageSetup();
    storeIntoSlot();

    PrepareOptions options;
    options.fontSize = SpinEdit_fontsize->value();
    options.hideEmptyColumns = CheckBox_EmptyCol->isChecked();
    options.layout = m_layout;
    // m_scanning lets stopRequested cancel during preparation. Afterwards the quit text is
    // restored only if no outer run is active; inside beginRun/endRun it stays "Megszakítás".
    m_scanning = true;
    m_quitButton->setText(kCancelText);
    const PrepareResult r = prepareReport(*m_report, *m_source, columnList(), options, m_progress.get());
    m_scanning = false;
    if (!m_running)
        m_quitButton->setText(kQuitText);
    switch (r.outcome) {
    case PrepareOutcome::Ready:
        // Dropped columns are only warned about; the output still proceeds.
        if (r.droppedColumns > 0)
            message(DialogCaption(), droppedColumnsText(r.droppedColumns));
        return true;
    case PrepareOutcome::Empty:
        message(kEmptyCaption, kEmptyText);
        return false;
    case PrepareOutcome::OpenFailed:
        message(DialogCaption(), r.error.isEmpty() ? kOpenError : kOpenError + QStringLiteral("\n\n") + r.error);
        return false;
    // A cancel ends quietly; the user asked for it.
    case PrepareOutcome::Cancelled:
        return false;
    }
    return false;
}

void TReport_Init_Form::preview()
{
    beginRun();
    // saveSlot runs only after a successful preparation.
    const bool ready = ReportPrepare() && saveSlot();
    endRun();
    if (!ready)
        return;
    // The panel hides before the preview opens. The preview is parented to the panel's parent, and
    // the panel is accepted afterwards.
    hide();
    auto *pv = new TPreviewForm(m_env.session, parentWidget());
    pv->setCopies(SpinEditPeldany->value());
    if (m_modalPreview) {
        // Modal mode: the preview runs only if production succeeded, and it is deleted here either
        // way.
        pv->showMaximized();
        if (pv->produce(*m_report, *m_source))   // a failure has been told by the preview
            pv->exec();
        delete pv;
    } else {
        // Non-modal mode: a failed production closes the preview, which deletes it, so
        // m_lastPreview ends up null.
        pv->setAttribute(Qt::WA_DeleteOnClose);
        pv->show();
        if (!pv->produce(*m_report, *m_source)) {   // told by the preview; no empty preview stays open
            pv->close();
            pv = nullptr;
        }
        m_lastPreview = pv;
    }
    accept();
}

void TReport_Init_Form::beginRun()
{
    EnableTaggedControls(this, false);
    m_running = true;
    m_quitButton->setText(kCancelText);
}

void TReport_Init_Form::endRun()
{
    m_running = false;
    m_quitButton->setText(kQuitText);
    EnableTaggedControls(this, true);
}

bool TReport_Init_Form::stopRequested()
{
    // When idle this returns false, so quit, reject and close go ahead normally.
    if (!m_scanning && !m_running)
        return false;
    m_progress->requestCancel();
    return true;
}

void TReport_Init_Form::printDirect()
{
    beginRun();
    const bool ready = ReportPrepare() && saveSlot();
    if (!ready) {
        endRun();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto doc = renderReport(*m_report, *m_source, m_progress.get());
    Status printed = doc.status();
    // Printing happens only for a rendered document with pages. One copy is requested, and
    // m_printToFile is passed as the output file.
    if (doc && doc.value().pageCount() > 0) {
        PrintRequest request;
        // storeIntoSlot has already set the session printer to the combo box text.
        request.printerName = m_env.session ? m_env.session->reportPrinter : ComboBoxPrinter->currentText();
        request.copies = 1;
        request.outputFile = m_printToFile;
        printed = printReportDocument(doc.value(), request);
    }
    QApplication::restoreOverrideCursor();
    endRun();
    // A failed render's status is in printed and is reported here.
    if (!printed) {
        if (!printed.error().isEmpty())
            message(DialogCaption(), printed.error());
        return;
    }
    // A successful render with no pages means production was stopped, so the panel stays open.
    if (doc.value().pageCount() == 0)
        return;   // production was stopped
    accept();
}

void TReport_Init_Form::exportWithDialog()
{
    QFileDialog dialog(this, QStringLiteral("Kérem adja meg az exportálni kívánt adat fájlnevét"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{
        QStringLiteral("Adobe Portable Document Format (*.PDF *.pdf)"),
        QStringLiteral("Microsoft Excel (*.XLS *.xls)"),
        QStringLiteral("Microsoft Excel 2007 (*.XLSX *.xlsx)"),
        QStringLiteral("RichText (*.RTF *.rtf)"),
        QStringLiteral("CSV Szöveg (*.CSV *.csv)"),
    };
    const QStringList suffixes{QStringLiteral("PDF"), QStringLiteral("XLS"), QStringLiteral("XLSX"), QStringLiteral("RTF"),
                               QStringLiteral("CSV")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("PDF"));
    // Choosing a filter changes the default suffix, so a name typed without an extension gets that
    // format. filters and suffixes must keep matching positions.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &f) {
        const int i = int(filters.indexOf(f));
        if (i >= 0)
            dialog.setDefaultSuffix(suffixes.at(i));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    exportToFile(dialog.selectedFiles().first());
}

bool TReport_Init_Form::exportToFile(const QString &path)
{
    if (!m_report || !m_source)
        return false;
    // The suffix is upper-cased, so "x.pdf" and "X.PDF" match alike. TXT is accepted although no
    // dialog filter offers it. An unknown suffix returns false without a message.
    const QString ext = QFileInfo(path).suffix().toUpper();
    const QStringList known{QStringLiteral("PDF"), QStringLiteral("XLS"), QStringLiteral("XLSX"), QStringLiteral("RTF"),
                            QStringLiteral("TXT"), QStringLiteral("CSV")};
    if (!known.contains(ext))
        return false;

    beginRun();
    // The failure with empty text stays silent when nothing was written, for example after a
    // refused margin check or save that already showed its own message.
    Status written = Status::failure(QString());
    // CSV and TXT skip prepareReport: the margins are checked and the slot is stored and saved,
    // then the fields come from csvFields in list order, and the source is closed afterwards.
    if (ext == QLatin1String("TXT") || ext == QLatin1String("CSV")) {
        if (checkMargins()) {
            storeIntoSlot();
            if (saveSlot()) {
                written = writeCsv(path, *m_source, csvFields(*m_report, columnList(), m_layout), m_progress.get());
                m_source->close();
            }
        }
    } else if (ReportPrepare() && saveSlot()) {
        // A PDF render with zero pages leaves the silent failure in place.
        if (ext == QLatin1String("PDF")) {
            auto doc = renderReport(*m_report, *m_source, m_progress.get());
            if (!doc)
                written = doc.status();
            else if (doc.value().pageCount() > 0)
                written = writePdf(path, doc.value());
        } else if (ext == QLatin1String("XLS")) {
            written = writeXls(path, *m_report, *m_source, m_progress.get());
        } else if (ext == QLatin1String("XLSX")) {
            written = writeXlsx(path, *m_report, *m_source, m_progress.get());
        } else {
            written = writeRtf(path, *m_report, *m_source, m_progress.get());
        }
    }
    endRun();
    if (!written && !written.error().isEmpty())
        message(DialogCaption(), written.error());
    return written.ok();
}

void TReport_Init_Form::message(const QString &caption, const QString &text)
{
    if (m_messages) {
        m_messages(caption, text);
        return;
    }
    // After preview() has hidden the panel, messages are parented to the panel's parent instead.
    ShowMessage(isVisible() ? this : parentWidget(), caption, text, QMessageBox::Warning);
}

void TReport_Init_Form::quitOrCancel()
{
    // During a run the button cancels instead of quitting.
    if (stopRequested())
        return;
    reject();
}

void TReport_Init_Form::reject()
{
    // Escape and other rejects are turned into a cancel request while a run or scan is active.
    if (stopRequested())
        return;
    QDialog::reject();
}

void TReport_Init_Form::closeEvent(QCloseEvent *event)
{
    // Closing the window during a run is refused and only requests cancellation.
    if (stopRequested()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tovrin
