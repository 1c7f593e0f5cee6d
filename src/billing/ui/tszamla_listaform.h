#pragma once
// "Bizonylatok kezelése": the document register. Tabs for pre-invoices, invoices and (when
// the configuration names it) the second kind of document; the filters, paging and grid of
// the browsers; the invoicing run over every pre-invoice the filters select, maintenance and
// deletion of pre-invoices, and the view and storno of invoices.
#include "billing/documentregister.h"
#include <QDialog>
#include <atomic>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabBar;
class QTableView;
class QToolButton;

namespace tovrin {

class DateBox;

class BillingWindows;
class GridLayoutController;
class PagedQuery;
class PagingBar;
class RunGuard;

class TSzamla_listaForm : public QDialog {
    Q_OBJECT
public:
    void reject() override;
    TSzamla_listaForm(BillingWindows &windows, QWidget *parent = nullptr);
    ~TSzamla_listaForm() override;

    // What every showing does: the tabs by the configuration, the filters of the open year,
    // every class ticked, the payer order, the first tab, the list.
    void prepareShow();

    QTabBar *Tabs = nullptr;
    QLabel *Label_sorrend = nullptr;
    QFrame *Panel_Szures = nullptr;
    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QLineEdit *Edit_nev = nullptr;
    QLineEdit *Edit_szamlaszam = nullptr;
    QListWidget *CheckListBox_Besorolas = nullptr;
    QToolButton *SpeedButtonBe = nullptr;
    QToolButton *SpeedButtonKi = nullptr;
    QToolButton *SpeedButtonRev = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    PagingBar *Paging = nullptr;
    QTableView *DBGridMAIN = nullptr;
    QLabel *Label_darab = nullptr;

    QAction *Szamlazas = nullptr;
    QAction *Modositas = nullptr;
    QAction *Torles = nullptr;
    QAction *Sztorno = nullptr;
    QAction *BizonylatNezet = nullptr;
    QAction *Nyomtatas = nullptr;
    QAction *Leallitas = nullptr;
    QAction *Frissit = nullptr;
    QAction *OszlopKarbantartas = nullptr;
    QAction *OszlopMentes = nullptr;
    QAction *Kilepes = nullptr;

    PagedQuery *list() const { return m_list; }
    RegisterTab tab() const;
    void setTab(RegisterTab tab);
    RegisterQuery query() const;
    int currentKod() const;
    QString currentNumber() const;
    void setCurrentKod(int kod);
    bool running() const { return m_running; }

    // The actions, as the buttons run them.
    void refresh(bool resetPage = false);      // "Frissit"
    void clearFilters();                       // "Szűrési feltételek törlése"
    void invoiceRun();                         // "Számlázás"
    void modify();                             // "Módosítás"
    void deletePreInvoice();                   // "Törlés"
    void storno();                             // "Sztornó"
    void viewDocument();                       // "Bizonylat nézet"
    void printList();                          // "Nyomtatás"
    void requestStop();                        // "Leállítás" / Esc during a run
    void titleClicked(int column);

    // Called after each document the run has numbered (tests press "Leállítás" here).
    std::function<void(int done, int total)> onProgress;
    // Documents numbered per transaction in a run (tests).
    void setBatchSize(int n) { m_batch = n; }

    RunGuard *runGuard() const { return m_guard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void defaultFilters();
    // The tab of the second document kind, when it is due and not shown yet.
    void addSecondKindTab();
    void tabChanged();
    void listLoaded();
    void updateActions();
    void setRunning(bool on);
    int orderColumnIndex() const;

    BillingWindows &m_windows;
    PagedQuery *m_list = nullptr;
    RunGuard *m_guard = nullptr;
    GridLayoutController *m_layout = nullptr;
    QString m_order = QStringLiteral("szamla_partnernev");
    bool m_descending = false;
    bool m_running = false;
    bool m_firstLoad = true;
    bool m_switching = false;
    int m_batch = 1;   // one document per transaction: stop and repaint after each
    std::atomic_bool m_stop{false};
};

} // namespace tovrin
