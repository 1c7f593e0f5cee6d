/*
 * Saves and restores a table view's column order, widths and visibility in a GridLayoutFile
 * section named after the window, one key per column built from the grid name and the column's
 * field name. GridLayoutController hooks a window: its first Show event loads the layout, and two
 * header context-menu actions save it or open TGridColumnEditForm, which changes the grid live and
 * writes back through these same functions. Loading sets width and visibility first, then reorders
 * sections in repeated passes.
 */
#include "reports/ui/gridlayout.h"
#include "reports/reportdatasource.h"
#include "reports/ui/tgridcolumneditform.h"
#include "core/ui/messages.h"
#include <QAbstractProxyModel>
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace tovrin {

namespace {

// Upper bound on the reordering passes in LoadGridLayout, so conflicting stored indexes cannot
// keep moving sections forever.
constexpr int kMaxPasses = 30;

QString gridName(const QTableView *grid)
{
    // Every grid without an object name shares the key prefix "DBGrid1".
    return grid->objectName().isEmpty() ? QStringLiteral("DBGrid1") : grid->objectName();
}

// The query model behind a grid's (possibly proxied) model.
const QSqlQueryModel *queryModel(const QAbstractItemModel *model, int &column)
{
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        // Maps through row 0 of each proxy; when the model has no rows the index is invalid and
        // the column number passes through unchanged.
        const QModelIndex src = proxy->mapToSource(proxy->index(0, column));
        if (src.isValid())
            column = src.column();
        model = proxy->sourceModel();
    }
    return qobject_cast<const QSqlQueryModel *>(model);
}

} // namespace

QString gridFieldName(const QTableView *grid, int logicalColumn)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return QString();
    int column = logicalColumn;
    // The query's field name is used only when the mapped column lies inside the query's record;
    // any other column falls through to the header roles.
    if (const QSqlQueryModel *q = queryModel(model, column); q && column < q->record().count())
        return q->record().fieldName(column);
    const QVariant named = model->headerData(logicalColumn, Qt::Horizontal, ItemModelDataSource::FieldNameRole);
    if (named.isValid() && !named.toString().isEmpty())
        return named.toString();
    return model->headerData(logicalColumn, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString gridWindowName(const QWidget *window)
{
    if (!window)
        return QString();
    // A window without an object name uses its class name as its section name.
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
}

namespace {

// A hidden section reports 0 pixels; the header keeps the width it had and gives it back
// when the section is shown, which is the width worth storing.
int shownWidth(QHeaderView *h, int logical)
{
    if (!h->isSectionHidden(logical))
        return h->sectionSize(logical);
    // Blocking the header's signals keeps the temporary show and hide from reaching the view and
    // other listeners.
    const QSignalBlocker block(h);
    // A stretched last section would report the stretch, not its own width.
    const bool stretch = h->stretchLastSection();
    h->setStretchLastSection(false);
    h->setSectionHidden(logical, false);
    const int w = h->sectionSize(logical);
    h->setSectionHidden(logical, true);
    h->setStretchLastSection(stretch);
    return w;
}

} // namespace

Status SaveGridLayout(GridLayoutFile &file, const QString &windowName, QTableView *grid)
{
    // A missing grid or model counts as success with nothing written; otherwise the result is that
    // of file.save().
    if (!grid || !grid->model())
        return Status::success();
    QHeaderView *h = grid->horizontalHeader();
    const QString name = gridName(grid);
    // Keys follow the logical column but the entry stores its visual index, so the column's place
    // survives a reorder; grid "DBGrid1" and field "nev" give the key "DBGrid1nev".
    for (int c = 0; c < h->count(); ++c)
        file.setValue(windowName, name + gridFieldName(grid, c),
                      formatGridColumnEntry(h->visualIndex(c), shownWidth(h, c), !h->isSectionHidden(c)));
    return file.save();
}

bool SaveGridLayoutOrTell(GridLayoutFile &file, const QString &windowName, QTableView *grid, QWidget *parent)
{
    const Status s = SaveGridLayout(file, windowName, grid);
    if (!s)
        ShowMessage(parent, DialogCaption(), s.error(), QMessageBox::Warning);
    return s.ok();
}

void LoadGridLayout(GridLayoutFile &file, const QString &windowName, QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    QHeaderView *h = grid->horizontalHeader();
    const QString name = gridName(grid);
    const int count = h->count();
    QList<GridColumnEntry> entries;
    for (int c = 0; c < count; ++c) {
        const GridColumnEntry e = parseGridColumnEntry(file.value(windowName, name + gridFieldName(grid, c), QStringLiteral("-1,-1,0")));
        entries << e;
        // Without a stored width the column keeps the width its window designed; the
        // width goes on before hiding, so a hidden column comes back at it when shown.
        if (e.width > 0)
            h->resizeSection(c, e.width);
        h->setSectionHidden(c, !e.visible);
    }
    // Moving one section shifts the visual indexes of others and can push an earlier column off
    // its target, so passes repeat until one moves nothing or 30 have run.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool moved = false;
        for (int c = 0; c < count; ++c) {
            const int target = entries.at(c).index;
            // Targets of 0 or below, or at or beyond the column count, are skipped, and such a
            // column stays where it is.
            if (target > 0 && target < count && h->visualIndex(c) != target) {
                h->moveSection(h->visualIndex(c), target);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    // When the stored entries would hide every column, all of them are shown so the grid is not
    // left with no column at all.
    bool anyVisible = false;
    for (int c = 0; c < count; ++c)
        anyVisible = anyVisible || !h->isSectionHidden(c);
    if (!anyVisible)
        for (int c = 0; c < count; ++c)
            h->setSectionHidden(c, false);
}

// Parenting to the window ties the controller's lifetime to it; the QPointer members become null
// if the window or grid is deleted first.
GridLayoutController::GridLayoutController(GridLayoutFile &file, QWidget *window, QTableView *grid)
    : QObject(window), m_file(file), m_window(window), m_grid(grid)
{
    m_edit = new QAction(QStringLiteral("Táblázat oszlopainak karbantartása"), this);
    m_save = new QAction(QStringLiteral("Táblázat oszlopbeállításainak mentése"), this);
    connect(m_edit, &QAction::triggered, this, &GridLayoutController::edit);
    connect(m_save, &QAction::triggered, this, &GridLayoutController::save);
    // Movable sections let the clerk drag columns, and ActionsContextMenu puts the two actions on
    // the header's right-click menu.
    if (grid) {
        QHeaderView *h = grid->horizontalHeader();
        h->setSectionsMovable(true);
        h->setContextMenuPolicy(Qt::ActionsContextMenu);
        h->addAction(m_edit);
        h->addAction(m_save);
    }
    if (window)
        window->installEventFilter(this);
}

void GridLayoutController::load()
{
    if (m_grid)
        LoadGridLayout(m_file, gridWindowName(m_window), m_grid);
}

bool GridLayoutController::save()
{
    // With no grid there is nothing to save, which counts as success.
    return !m_grid || SaveGridLayoutOrTell(m_file, gridWindowName(m_window), m_grid, m_window);
}

void GridLayoutController::edit()
{
    if (!m_grid)
        return;
    // The editor runs modally and changes the grid while the user works, so nothing is applied
    // after exec returns.
    TGridColumnEditForm editor(m_file, gridWindowName(m_window), m_grid, m_window);
    editor.exec();
}

bool GridLayoutController::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first showing reads the file: a window restored from the task bar keeps the
    // columns the clerk moved since.
    if (watched == m_window && event->type() == QEvent::Show && !m_loaded) {
        m_loaded = true;
        load();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tovrin
