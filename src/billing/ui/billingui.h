#pragma once
// Small pieces the billing windows share: the message calls through the hooks, the grid
// set-up, the class check list, the picture of a due refresh and the event pump of long runs.
#include "billing/documentregister.h"
#include "browse/ui/runguardhooks.h"
#include "browse/ui/windowhooks.h"
#include "core/input.h"
#include "core/result.h"
#include "core/ui/listgrid.h"
#include <QElapsedTimer>
#include <QIcon>
#include <QKeySequence>
#include <QStyle>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QAction;
namespace tovrin { class GridLayoutController; }
class QBoxLayout;
class QListWidget;
class QTableView;
class QToolBar;
class QWidget;

namespace tovrin {

class PagedQuery;
class PagingBar;
// The paging bar pages the list; its questions and failures go through the hooks.
void AttachPaging(PagingBar &bar, PagedQuery &list, const WindowHooks &hooks);
bool HookAsk(const WindowHooks &hooks, QWidget *parent, const QString &caption, const QString &text);
void HookTell(const WindowHooks &hooks, QWidget *parent, const QString &caption, const QString &text);
// The error of a failed database step, with the application's caption.
void HookError(const WindowHooks &hooks, QWidget *parent, const QString &text);
// "A törlés nem hajtható végre." followed by why, on its own line.
QString DeleteFailureText(const QString &why);
// A function whose window is not part of this build yet.
void HookNotAvailable(const WindowHooks &hooks, QWidget *parent, const QString &what);

// The tool bar a billing window starts with (text under the icons), added to layout.
QToolBar *AddWindowToolBar(QWidget *window, QBoxLayout *layout);
// An action of the window: a shortcut within the window and, when bar is given, a button.
QAction *AddWindowAction(QWidget *window, QToolBar *bar, const QString &text, QStyle::StandardPixmap icon,
                         const QKeySequence &key = {});

// The two column-layout actions act on the window's layout controller once it exists
// (layout() may still give none); until then they say the function is not available.
void ConnectLayoutActions(QWidget *window, const WindowHooks &hooks, QAction *edit, QAction *save,
                          std::function<GridLayoutController *()> layout);

// The grid actions of the column layout under one tool bar button ("Oszlopok").
void AddLayoutMenu(QToolBar *bar, const QList<QAction *> &actions);

// The list grid (SetupListGrid) with Hungarian dates and amounts, one line a row.
void SetupGrid(QTableView *grid);
// Keeps a grid's column order, widths and visibility across reloads of its model (a query
// model rebuilds its columns on every load); firstLoad runs when the columns first appear.
void KeepHeaderAcrossResets(QTableView *grid, std::function<void()> firstLoad);
// Titles of the columns and, with visibility, the design visibility.
void ApplyColumns(QTableView *grid, const QList<DocumentColumn> &columns, bool visibility = true);
// Column index of a field of a query model (-1 when none).
int ModelColumn(const QAbstractItemModel *model, const QString &field);

// The classes (ingatlanbesorolastorzs, ordered by name) as checkable rows, all ticked; the
// key travels in Qt::UserRole.
Status FillClassList(QListWidget *list, QSqlDatabase db);
QList<int> TickedClasses(const QListWidget *list);
void SetAllTicked(QListWidget *list, bool ticked);
void InvertTicks(QListWidget *list);

// Lets pending events through during a long run, at most every few hundredths of a second
// (so that the stop button is seen and the window paints) without slowing the run.
class EventPump {
public:
    void operator()(bool force = false);

private:
    QElapsedTimer m_since;
};


} // namespace tovrin
