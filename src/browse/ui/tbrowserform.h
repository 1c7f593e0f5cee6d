#pragma once
// The master-data browser window: header, filter panel and filter bar (blinking while a
// filter or a preset key narrows the list), paging and the record limit, the grid with its
// sort marker and quick search, the tool bars, the editor panel, the keys, the close guard
// and the lookup protocol. A member window hands its BrowseController (which declares the
// table, filters, columns, required fields, messages and log texts) to the constructor,
// puts its editor controls into editorGrid() bound through binder(), and adds its own
// filters, actions and side panels.
//
//   Tutca_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
//       : TBrowserForm(new BrowseController(data, UtcaDef()), hooks, parent)
//   {
//       addTextField(0, 0, QStringLiteral("Utcanév:"), QStringLiteral("t_nev"), 20);
//       ...
//   }
#include "browse/browsecontroller.h"
#include "browse/ui/fieldbinder.h"
#include "browse/ui/listprint.h"
#include "browse/ui/pagingbar.h"
#include "browse/ui/windowhooks.h"
#include <QDialog>
#include <QKeySequence>
#include <QStyle>
#include <QMap>
#include <QPointer>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace tovrin {

class DateBox;

class TBrowserForm : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of the controller.
    TBrowserForm(BrowseController *controller, WindowHooks &hooks, QWidget *parent = nullptr);
    ~TBrowserForm() override;

    BrowseController *controller() const { return m_controller; }
    WindowHooks &hooks() const { return m_hooks; }
    FieldBinder &binder() { return *m_binder; }

    // Everything a showing does (theme, panels, order, loading, layout, preset row), then
    // modal. The lookup form sets the lookup protocol's members around it and returns
    // SelectedKod (empty: nothing chosen).
    int execBrowser();
    QString runLookup(int presetKod);
    // The showing steps without the modal loop (tests show the window themselves).
    void beginShowing();

    // --- the pattern's controls (named as the rest of the program names them) ---
    QLabel *PanelFej = nullptr;
    QFrame *Panel_Szures = nullptr;
    QFrame *Panel_SzuresSav = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    PagingBar *Paging = nullptr;
    QTableView *DBGridMAIN = nullptr;
    QFrame *Panel_Also = nullptr;
    QLabel *Label_kod = nullptr;
    QAction *Kilepes = nullptr;
    QAction *Frissit = nullptr;
    QAction *Kinyit = nullptr;
    QAction *Becsuk = nullptr;
    QAction *Ujtetel = nullptr;
    QAction *Torles = nullptr;
    QAction *Visszavonas = nullptr;
    QAction *Kivalaszt = nullptr;
    QAction *Rogzites = nullptr;
    QAction *OszlopKarbantartas = nullptr;
    QAction *OszlopMentes = nullptr;
    QTimer *Timer1 = nullptr;

    QLineEdit *filterEdit(const QString &name) const { return m_filterEdits.value(name); }
    bool filterPanelOpen() const;
    bool editorPanelOpen() const;
    // The filter bar's current colour (normal or the blink colour).
    QColor filterBarColor() const;
    bool clearButtonRaised() const;
    bool refreshPending() const { return m_refreshPending; }

    // The actions, as the keys and buttons run them.
    void doRefresh();
    void doInsert();
    void doDelete();
    void doCancel();
    bool doPost();
    void doSelect();
    void doClearFilters();
    void doLimitClick();
    void setFilterPanelOpen(bool open);
    void setEditorPanelOpen(bool open);
    // One tick of the filter-indicator timer.
    void blinkTick();
    // Closing: the close guard asks while a change is pending.
    void reject() override;
    void done(int result) override;

protected:
    // Building blocks for the member windows.
    QGridLayout *editorGrid() const { return m_editorGrid; }
    QGridLayout *filterGrid() const { return m_filterGrid; }
    QToolBar *actionBar() const { return m_actionBar; }
    QVBoxLayout *sideLayout();   // a panel right of the grid, made on first use
    QVBoxLayout *editorArea() const { return m_editorArea; }
    // Labelled editor controls bound to fields: the label at (row, 2*column) of the grid,
    // the control beside it over 2*columnSpan-1 grid columns. Without a grid: editorGrid().
    QLineEdit *addTextField(QGridLayout *grid, int row, int column, const QString &label, const QString &field,
                            int maxLength = 0, FieldKind kind = FieldKind::Text, int columnSpan = 1);
    QLineEdit *addTextField(int row, int column, const QString &label, const QString &field, int maxLength = 0,
                            FieldKind kind = FieldKind::Text, int columnSpan = 1)
    {
        return addTextField(m_editorGrid, row, column, label, field, maxLength, kind, columnSpan);
    }
    // A read-only box showing a field.
    QLineEdit *addDisplayField(QGridLayout *grid, int row, int column, const QString &label, const QString &field,
                               FieldKind kind = FieldKind::Text, int columnSpan = 1);
    // A read-only box showing a looked-up text, with the button that opens the lookup.
    QLineEdit *addLookupField(QGridLayout *grid, int row, int column, const QString &label, const QString &displayField,
                              const QString &hint, std::function<void()> onPick, int columnSpan = 1);
    QPlainTextEdit *addMemoField(QGridLayout *grid, int row, int column, const QString &label, const QString &field,
                                 int columnSpan = 1, int rowSpan = 1);
    // Places a label and a control like the fields above.
    void placeField(QGridLayout *grid, int row, int column, const QString &label, QWidget *control, int columnSpan = 1,
                    int rowSpan = 1);
    // A window action of the member (shown on the action tool bar when onBar).
    QAction *addWindowAction(const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}, bool onBar = true);
    // A new filter row's next free position for extra filter controls.
    void addFilterWidget(QWidget *label, QWidget *control);
    // The box that takes the focus on F5 (default: the first filter box) and F6.
    virtual QWidget *firstFilterBox() const;
    virtual QWidget *secondFilterBox() const;
    // Hooks of the member windows.
    // Shows the browser's own filter state in the extra filter controls (at every showing
    // and after the filters are cleared).
    virtual void syncFilterControls() {}
    virtual void currentRowChanged() {}      // strips, enabled states
    virtual void stateChangedExtras() {}
    virtual bool keyExtras(QKeyEvent *event) { return false; }
    // Changes pending outside the main list (the contract's items): the close guard asks
    // about them too, and drops them on Yes.
    virtual bool pendingExtras() const { return false; }
    virtual void cancelExtras() {}
    // Enter moves the focus onward like Tab everywhere (the VAT-rate window).
    bool m_enterAlwaysTabs = false;
    // The editor panel starts collapsed in lookup mode (the VAT-rate window).
    bool m_editorClosedInLookup = false;
    // In lookup mode the window takes the picker geometry of the main window.
    bool m_pickerWindow = false;
    // The box that takes the focus for a field that has no box of its own on the editor's
    // page (a key shown through its lookup box).
    QMap<QString, QString> m_focusBoxOf;

    void markRefreshPending();
    void reportStatus(const Status &status);
    bool ask(const QString &caption, const QString &text);
    void tell(const QString &caption, const QString &text);
    QString pick(const QString &formName, int presetKod);
    void focusField(const QString &field);
    void printJob(ListPrintJob &job);
    // A lookup for the row being edited: opens the named browser with the row's keyField
    // as preset; a chosen key goes to `store` (which puts the row into edit state), and the
    // focus moves to focusField.
    void pickInto(const QString &formName, const QString &keyField, const std::function<bool(int)> &store,
                  const QString &focusField);
    // "Csak aktív" style filter: a check box with a date beside it, placed in the filter
    // panel; changes mark the list as due for a refresh.
    QPair<QCheckBox *, DateBox *> addDateFilter(const QString &caption, std::function<void(bool)> onTick,
                                                std::function<void(const QDate &)> onDate);
    // A date box of the filter panel: an edit marks the list as due for a refresh, and the
    // refresh hands the box's date to onDate (a date that does not read refuses the refresh).
    void addDateFilterBox(DateBox *box, std::function<void(const QDate &)> onDate);
    // Prints the whole filtered list: the record limit is switched off for the print and
    // on again afterwards.
    void printWholeList(const ListPrintDef &printDef);
    // The message of a function whose window a later part of the program brings.
    void notYetAvailable(const QString &caption);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void updatePaging();
    void updateActions();
    void syncGridRow();
    void gridRowActivated(int row);
    void updateSortMarker();
    bool handleKey(QObject *watched, QKeyEvent *event);
    bool closeGuard();
    QToolButton *toolButton(const QString &tip, const QIcon &icon);

    BrowseController *m_controller;
    WindowHooks &m_hooks;
    FieldBinder *m_binder;
    QMap<QString, QLineEdit *> m_filterEdits;
    QList<QPair<QPointer<DateBox>, std::function<void(const QDate &)>>> m_dateFilters;
    QGridLayout *m_filterGrid = nullptr;
    QGridLayout *m_editorGrid = nullptr;
    QVBoxLayout *m_editorArea = nullptr;
    QHBoxLayout *m_middle = nullptr;
    QVBoxLayout *m_side = nullptr;
    QToolBar *m_mainBar = nullptr;
    QToolBar *m_actionBar = nullptr;
    int m_filterSlot = 0;
    bool m_blinkOn = false;
    bool m_buttonRaised = false;
    bool m_refreshPending = false;
    bool m_syncing = false;
    QIcon m_refreshIcon;
    QIcon m_refreshPendingIcon;
};

} // namespace tovrin
