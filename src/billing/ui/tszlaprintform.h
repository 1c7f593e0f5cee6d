#pragma once
// "Számlák eredeti példányainak elkészítése": the first issue of the numbered invoices of a
// date and number range, every configured copy of each on the invoice printer, as one print
// job per paper tray.
#include "core/result.h"
#include "browse/ui/windowhooks.h"
#include "reports/printjob.h"
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace tovrin {

class DateBox;
class RunGuard;
class TDMData;

class TszlaprintForm : public QDialog {
    Q_OBJECT
public:
    TszlaprintForm(TDMData &data, const WindowHooks &hooks, QWidget *parent = nullptr);

    // Where the run's jobs go; by default the printing system (tests collect them).
    void setJobSubmitter(PrintJobSubmitter submitter) { m_submitter = std::move(submitter); }

    void refresh();
    // "Nyomtatás": every listed document's copies; a stop request is honoured between
    // documents (the documents before it are printed). While it runs, "Kilépés" is off and
    // neither Enter in a filter nor closing the window touches the list.
    void printAll();
    bool running() const { return m_running; }
    // Esc or the window's close button: while a run goes on, asks whether to stop it (the
    // window closes when it has stopped) or keep the window open.
    void reject() override;
    // "Megszakítás": stops a running print, or closes the window when nothing runs.
    void stopOrClose();
    int rowCount() const;
    RunGuard *runGuard() const { return m_guard; }

    DateBox *DateEdit_tol = nullptr;
    DateBox *DateEdit_ig = nullptr;
    QLineEdit *Edit_szam1 = nullptr;
    QLineEdit *Edit_szam2 = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *Button_Frissites = nullptr;
    QPushButton *Button_Nyomtatas = nullptr;
    QPushButton *Button_Megszakitas = nullptr;
    QPushButton *Button_Kilepes = nullptr;

private:
    bool datesRead();

    TDMData &m_data;
    const WindowHooks &m_hooks;
    QSqlQueryModel *m_model = nullptr;
    PrintJobSubmitter m_submitter = submitPdfWithLp;
    void setRunning(bool running);
    RunGuard *m_guard = nullptr;
    bool m_running = false;
    bool m_stop = false;
};

} // namespace tovrin
