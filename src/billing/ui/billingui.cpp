/*
 * Helpers shared by the billing windows. The message helpers call the WindowHooks functions when
 * they are set and the program's own message boxes otherwise. The grid helpers install a delegate
 * that formats amounts, keep the header layout when a query model reloads, and look up columns by
 * field name. The class list helpers fill and read a checkable list from ingatlanbesorolastorzs.
 * EventPump throttles event processing during long runs. Objects created here (menus, buttons,
 * delegates, header keepers, actions) are parented to a bar, grid or window, so Qt frees them with
 * it.
 */
#include "billing/ui/billingui.h"
#include "browse/browsedef.h"
#include "browse/pagedquery.h"
#include "browse/ui/pagingbar.h"
#include "core/ui/listgrid.h"
#include "reports/ui/gridlayout.h"
#include <QAction>
#include <QBoxLayout>
#include "core/numbers.h"
#include "core/ui/griddelegate.h"
#include "core/ui/messages.h"
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <cmath>

namespace tovrin {

void AttachPaging(PagingBar &bar, PagedQuery &list, const WindowHooks &hooks)
{
    // Both lambdas capture bar and hooks by reference, so the hooks object must stay alive as long
    // as the bar can call them. The first lambda answers the bar's question through HookAsk. The
    // second is silent on success and shows only a failure's error.
    bar.attach(list, [&bar, &hooks] { return HookAsk(hooks, bar.window(), kCaptionLimit, kAskLimitOff); },
               [&bar, &hooks](const Status &st) {
                   if (!st)
                       HookError(hooks, bar.window(), st.error());
               });
}

bool HookAsk(const WindowHooks &hooks, QWidget *parent, const QString &caption, const QString &text)
{
    // An empty std::function converts to false, so a hooks object without ask falls back to
    // AskYesNo.
    return hooks.ask ? hooks.ask(parent, caption, text) : AskYesNo(parent, caption, text);
}

void HookTell(const WindowHooks &hooks, QWidget *parent, const QString &caption, const QString &text)
{
    if (hooks.tell)
        hooks.tell(parent, caption, text);
    else
        ShowMessage(parent, caption, text);
}

void HookError(const WindowHooks &hooks, QWidget *parent, const QString &text)
{
    HookTell(hooks, parent, DialogCaption(), text);
}

QString DeleteFailureText(const QString &why)
{
    const QString head = QStringLiteral("A törlés nem hajtható végre.");
    // Examples: an empty why gives just the head; a why equal to the head gives the head once, not
    // twice; why "X" gives the head, a newline, then "X".
    return why.isEmpty() || why == head ? head : head + QLatin1Char('\n') + why;
}

void HookNotAvailable(const WindowHooks &hooks, QWidget *parent, const QString &what)
{
    HookTell(hooks, parent, DialogCaption(),
             QStringLiteral("A(z) \"%1\" funkció ebben a változatban még nem érhető el.").arg(what));
}

namespace {
// Dates as the grids show them, amounts grouped with a decimal comma and right-aligned.
class BillingGridDelegate : public HungarianGridDelegate {
public:
    using HungarianGridDelegate::HungarianGridDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // Only values that are really doubles get FlexAmountText; dates and every other type keep
        // the base delegate's text.
        if (value.metaType().id() == QMetaType::Double)
            return FlexAmountText(value.toDouble());
        return HungarianGridDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        HungarianGridDelegate::initStyleOption(option, index);
        // The alignment is decided by the type of the model's display value, so a number held as
        // text stays left-aligned.
        if (index.data().metaType().id() == QMetaType::Double)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};
} // namespace

void AddLayoutMenu(QToolBar *bar, const QList<QAction *> &actions)
{
    // The menu is parented to the bar, so it is freed with the bar even though the button only
    // points to it.
    auto *menu = new QMenu(bar);
    menu->addActions(actions);
    auto *button = new QToolButton(bar);
    button->setText(QStringLiteral("Oszlopok"));
    button->setToolTip(QStringLiteral("Táblázat oszlopai"));
    button->setIcon(bar->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setToolButtonStyle(bar->toolButtonStyle());
    // With InstantPopup a click anywhere on the button opens the menu, because the button has no
    // action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    bar->addWidget(button);
}

void SetupGrid(QTableView *grid)
{
    SetupListGrid(grid);
    grid->setItemDelegate(new BillingGridDelegate(grid));
    grid->setWordWrap(false);
}

namespace {
// Parented to the grid, so it lives exactly as long as the grid and needs no other owner. It saves
// the header state before each model reset and restores it afterwards.
class HeaderKeeper : public QObject {
public:
    HeaderKeeper(QTableView *grid, std::function<void()> firstLoad)
        : QObject(grid), m_grid(grid), m_firstLoad(std::move(firstLoad))
    {
        // The connections go to the model the grid has now, so the model must be set before
        // KeepHeaderAcrossResets is called.
        QAbstractItemModel *model = grid->model();
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // A model with no columns has nothing worth keeping. Saving its empty header would
            // overwrite the state of the last real load.
            if (m_grid->model()->columnCount() > 0)
                m_state = m_grid->horizontalHeader()->saveState();
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // An empty reload leaves m_state untouched for the next load that has columns.
            if (m_grid->model()->columnCount() == 0)
                return;
            // On the first load with columns there is no saved state, so firstLoad runs. It also
            // runs when restoreState rejects the saved bytes, for example when the column count
            // has changed.
            if (m_state.isEmpty() || !m_grid->horizontalHeader()->restoreState(m_state)) {
                if (m_firstLoad)
                    m_firstLoad();
            }
        });
    }

private:
    QTableView *m_grid;
    std::function<void()> m_firstLoad;
    QByteArray m_state;
};
} // namespace

void KeepHeaderAcrossResets(QTableView *grid, std::function<void()> firstLoad)
{
    new HeaderKeeper(grid, std::move(firstLoad));
}

void ApplyColumns(QTableView *grid, const QList<DocumentColumn> &columns, bool visibility)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    for (const DocumentColumn &c : columns) {
        // Columns the model does not have are skipped, so one column list can serve models with
        // fewer fields.
        const int at = ModelColumn(model, c.name);
        if (at < 0)
            continue;
        // The title is set only when it differs, which spares a header update on every call.
        if (model->headerData(at, Qt::Horizontal).toString() != c.title)
            model->setHeaderData(at, Qt::Horizontal, c.title);
        if (visibility)
            grid->setColumnHidden(at, !c.visible);
    }
}

int ModelColumn(const QAbstractItemModel *model, const QString &field)
{
    // A query model is searched by field name in its record. Any other model is searched by the
    // field name it gives as UserRole header data. A null model fails the cast, runs no loop and
    // gives -1.
    if (auto *q = qobject_cast<const QSqlQueryModel *>(model))
        return q->record().indexOf(field);
    for (int i = 0; model && i < model->columnCount(); ++i)
        if (model->headerData(i, Qt::Horizontal, Qt::UserRole).toString() == field)
            return i;
    return -1;
}

Status FillClassList(QListWidget *list, QSqlDatabase db)
{
    list->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On a failed query the list stays cleared, and the caller gets the error text.
    if (!q.exec(QStringLiteral("select kod, besorolasmod from ingatlanbesorolastorzs order by besorolasmod, kod")))
        return Status::failure(q.lastError().text());
    while (q.next()) {
        // Passing the list to the constructor is what adds the item and gives the list ownership
        // of it.
        auto *item = new QListWidgetItem(q.value(1).toString(), list);
        item->setData(Qt::UserRole, q.value(0).toInt());
        // The flags leave out ItemIsEditable, so the class names cannot be changed in place.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    return Status::success();
}

QList<int> TickedClasses(const QListWidget *list)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->data(Qt::UserRole).toInt();
    return out;
}

void SetAllTicked(QListWidget *list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void InvertTicks(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *it = list->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void EventPump::operator()(bool force)
{
    // A timer that has not been started is invalid, so the first call always pumps. After that,
    // calls within 40 ms of the last pump return at once unless force is set. For example, calls
    // at 10 ms and 35 ms are skipped and one at 45 ms pumps.
    if (!force && m_since.isValid() && m_since.elapsed() < 40)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer restarts after processing, so the 40 ms is counted from the end of the last pump.
    m_since.restart();
}

QToolBar *AddWindowToolBar(QWidget *window, QBoxLayout *layout)
{
    auto *bar = new QToolBar(window);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    layout->addWidget(bar);
    return bar;
}

QAction *AddWindowAction(QWidget *window, QToolBar *bar, const QString &text, QStyle::StandardPixmap icon,
                         const QKeySequence &key)
{
    auto *a = new QAction(window->style()->standardIcon(icon), text, window);
    if (!key.isEmpty())
        a->setShortcut(key);
    // The shortcut works only while focus is inside this window, so two open windows can use the
    // same key.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action is added to the window as well, so its shortcut works even when no bar is given.
    window->addAction(a);
    if (bar)
        bar->addAction(a);
    return a;
}

void ConnectLayoutActions(QWidget *window, const WindowHooks &hooks, QAction *edit, QAction *save,
                          std::function<GridLayoutController *()> layout)
{
    // The lambdas copy this pointer, so the hooks object must outlive the window. layout() is
    // called on every trigger, so a controller created later is picked up.
    const WindowHooks *h = &hooks;
    // Using window as the context object drops the connection when the window is destroyed.
    QObject::connect(edit, &QAction::triggered, window, [=] {
        if (GridLayoutController *c = layout())
            c->edit();
        else
            HookNotAvailable(*h, window, edit->text());
    });
    QObject::connect(save, &QAction::triggered, window, [=] {
        if (GridLayoutController *c = layout())
            c->save();
        else
            HookNotAvailable(*h, window, save->text());
    });
}

} // namespace tovrin
