#pragma once
// "Nyomtatást vezérlő panel": every list of the program is printed, previewed and exported
// through it. The calling window hands over its report, the report's rows and a slot
// number; the panel restores the user's settings of that slot, lets the columns be chosen
// and ordered, measures the data to size the columns, and produces the output.
//
//   TReport_Init_Form panel(env, this);
//   panel.setReport(&report, &source, 14);        // slot 14 = "SzamlaLista"
//   panel.showPanel();
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include "reports/reportenvironment.h"
#include "reports/reportlayout.h"
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tovrin {

class ProgressFormSink;
class TPreviewForm;
class TProgress_Form;

class TReport_Init_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Init_Form(const ReportEnvironment &env, QWidget *parent = nullptr);
    ~TReport_Init_Form() override;

    // The report (kept by the caller, changed by the layout) and its rows; layout "Normal"
    // uses the detail band, "Group" the first group's header band.
    void setReport(ReportDefinition *report, ReportDataSource *source,
                   int slot, ReportBandLayout layout = ReportBandLayout::Normal);
    // Restores the slot's settings into the controls and shows the panel modally.
    int showPanel();
    // Restores the slot's settings into the controls (what showPanel does before showing).
    void loadSettings();

    // --- the outputs (also reachable from the buttons) ---
    // Measures, lays out and stores; false when nothing may be produced (empty, cancelled,
    // refused margins, unopenable data).
    bool ReportPrepare();
    void preview();                                // "Képernyős előnézet"
    void printDirect();                            // "Közvetlen nyomtatás"
    void exportWithDialog();                       // "Export (PDF,RTF,XLS,CSV)"
    // Export by the name's extension: .PDF, .XLS, .XLSX, .RTF, .CSV/.TXT; others do nothing.
    // True when a file was written.
    bool exportToFile(const QString &path);

    // --- the column list ---
    QList<ColumnListEntry> columnList() const;
    void moveColumn(int from, int to);
    void setColumnChecked(int row, bool checked);
    void checkAll(bool checked);                   // "Mindet kijelöli" / "Minden kijelölést töröl"
    void restoreDefaultColumns();                  // "Alapértelmezett beállítás"
    void setColumnSizes(int row, int sizeMin, int sizeMax);   // what "Oszlop tulajdonságok" stores

    // Message boxes go through this (tests collect them instead of showing them).
    using MessageHandler = std::function<void(const QString &caption, const QString &text)>;
    void setMessageHandler(MessageHandler handler) { m_messages = std::move(handler); }
    // False: the preview is shown without waiting for it (tests read lastPreview()).
    void setModalPreview(bool modal) { m_modalPreview = modal; }
    TPreviewForm *lastPreview() const { return m_lastPreview; }
    // The program's shared progress window (the panel makes its own when none is given).
    void setProgressWindow(TProgress_Form *window);
    // Direct printing into a PDF file instead of the printer (tests, diagnostics).
    void setPrintToFile(const QString &path) { m_printToFile = path; }

    int slot() const { return m_slot; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildUi();
    void fillPrinters();
    void fillColumnList(const QList<ColumnListEntry> &entries);
    void applyPageSetup();
    void normaliseMargin(QLineEdit *edit);
    void storeIntoSlot();
    bool saveSlot();
    bool checkMargins();
    void message(const QString &caption, const QString &text);
    void columnContextMenu(const QPoint &pos);
    void editColumnProperties();
    void quitOrCancel();

    ReportEnvironment m_env;
    ReportDefinition *m_report = nullptr;
    ReportDataSource *m_source = nullptr;
    int m_slot = 0;
    ReportBandLayout m_layout = ReportBandLayout::Normal;
    MessageHandler m_messages;
    bool m_modalPreview = true;
    TPreviewForm *m_lastPreview = nullptr;
    QString m_printToFile;
    bool m_scanning = false;
    // An output is being produced (width scan, pages, file): "Kilépés" stops it instead of
    // closing the panel under it.
    bool m_running = false;
    void beginRun();
    void endRun();
    bool stopRequested();
    std::unique_ptr<ProgressFormSink> m_progress;

    QComboBox *ComboBox_Meret = nullptr;
    QToolButton *SpeedButton_allo = nullptr;
    QToolButton *SpeedButton_fekvo = nullptr;
    QLineEdit *Edit_JM = nullptr;
    QLineEdit *Edit_BM = nullptr;
    QLineEdit *Edit_FM = nullptr;
    QLineEdit *Edit_AM = nullptr;
    QSpinBox *SpinEdit_fontsize = nullptr;
    QComboBox *ComboBoxPrinter = nullptr;
    QSpinBox *SpinEditPeldany = nullptr;
    QCheckBox *CheckBox_EmptyCol = nullptr;
    QListWidget *CheckListBox_Fields = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_quitButton = nullptr;
};

} // namespace tovrin
