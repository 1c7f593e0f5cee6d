#pragma once
// "Számla archiválás": the numbered documents not archived yet, written as PDF/A files into
// the folders of their issue dates by two workers while the window stays responsive.
#include "billing/invoicearchive.h"
#include "browse/ui/windowhooks.h"
#include <QDialog>
#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolButton;

namespace tovrin {

class RunGuard;
class TDMData;

class Tszamla_archivalas_pdfForm : public QDialog {
    Q_OBJECT
public:
    Tszamla_archivalas_pdfForm(TDMData &data, const WindowHooks &hooks, QWidget *parent = nullptr);
    ~Tszamla_archivalas_pdfForm() override;

    void refresh();
    // "Számlák archiválása": starts the workers; the window polls them.
    void start();
    // "Exportálás leállítása".
    void requestStop() { m_stop = true; }
    bool running() const { return m_worker != nullptr; }
    // Waits for a running archive (tests, closing the window).
    void waitForEnd();
    int rowCount() const;
    RunGuard *runGuard() const { return m_guard; }
    // Closing during a run asks first (the guard).
    void reject() override;

    QTableView *DBGrid = nullptr;
    QPushButton *Button_Archival = nullptr;
    QPushButton *Button_Leallit = nullptr;
    QPushButton *Button_Frissit = nullptr;
    QPushButton *Button_Kilepes = nullptr;
    QToolButton *Button_Visszaallit = nullptr;   // marks every document as not archived
    QProgressBar *ProgressBar = nullptr;

private:
    void poll();
    void finished();
    void setIdle(bool idle);

    TDMData &m_data;
    const WindowHooks &m_hooks;
    QStandardItemModel *m_model = nullptr;
    QTimer *m_timer = nullptr;
    RunGuard *m_guard = nullptr;
    std::atomic_bool m_stop{false};
    std::atomic_int m_done{0};
    std::unique_ptr<std::thread> m_worker;
    std::atomic_bool m_workerDone{false};
    ArchiveOutcome m_outcome;
};

} // namespace tovrin
