/*
 * A dialog that lists a grid's columns in visual order, with a check box per column for visibility
 * and drag-and-drop for order. Each change goes to the grid at once: visibility by rewriting the
 * column's file entry and reloading the layout, order by moving header sections and saving.
 * m_filling mutes the list's signals while the code itself fills or rearranges the list, and
 * closing the dialog reapplies the layout from the file.
 */
#include "reports/ui/tgridcolumneditform.h"
#include "reports/ui/gridlayout.h"
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tovrin {

namespace {
// The item data role that holds the grid's logical column, since list rows follow the visual order
// and shift with every drag.
constexpr int kLogicalRole = Qt::UserRole + 1;
}

TGridColumnEditForm::TGridColumnEditForm(GridLayoutFile &file, QString windowName, QTableView *grid, QWidget *parent)
    : QDialog(parent), m_file(file), m_window(std::move(windowName)), m_grid(grid)
{
    setObjectName(QStringLiteral("GridColumnEditForm"));
    setWindowTitle(QStringLiteral("Aktív táblázat oszlopai"));
    auto *root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Aktív táblázat oszlopai:"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("CheckListBox_Oszlopok"));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    root->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Mindet kijelöli"), this);
    auto *none = new QPushButton(QStringLiteral("Mindet törli"), this);
    auto *optimal = new QPushButton(QStringLiteral("Optimális szélesség"), this);
    auto *quit = new QPushButton(QStringLiteral("Kilépés"), this);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addWidget(optimal);
    buttons->addStretch();
    buttons->addWidget(quit);
    root->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { setAllVisible(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllVisible(false); });
    connect(optimal, &QPushButton::clicked, this, &TGridColumnEditForm::optimalWidths);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            visibilityChanged(m_list->row(item));
    });
    // A drag may arrive as a move or as an insert followed by a removal.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (!m_filling)
            applyListOrder();
    });
    connect(m_list->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!m_filling)
            applyListOrder();
    });
    resize(320, 420);
}

void TGridColumnEditForm::showEvent(QShowEvent *event)
{
    // Filling the list before the base show event means it is complete when the dialog first
    // appears.
    refreshList();
    QDialog::showEvent(event);
}

void TGridColumnEditForm::refreshList()
{
    if (!m_grid || !m_grid->model())
        return;
    // Saving first makes the file match the grid as it stands, so the per-column edits start from
    // the current layout.
    SaveGridLayoutOrTell(m_file, m_window, m_grid, this);
    m_filling = true;
    m_list->clear();
    QHeaderView *h = m_grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        auto *item = new QListWidgetItem(m_grid->model()->headerData(logical, Qt::Horizontal).toString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(h->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
        item->setData(kLogicalRole, logical);
        m_list->addItem(item);
    }
    m_filling = false;
}

void TGridColumnEditForm::visibilityChanged(int row)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item || !m_grid)
        return;
    const int logical = item->data(kLogicalRole).toInt();
    // The same key SaveGridLayout writes: the grid name, "DBGrid1" when unnamed, followed by the
    // field name.
    const QString key = (m_grid->objectName().isEmpty() ? QStringLiteral("DBGrid1") : m_grid->objectName())
                        + gridFieldName(m_grid, logical);
    QString value = m_file.value(m_window, key, QStringLiteral("-1,-1,1"));
    if (value.isEmpty())
        value = QStringLiteral("-1,-1,1");
    // The last character holds the visibility flag: "-1,-1,1" drops its last character and, for an
    // unchecked item, becomes "-1,-1,0".
    value.chop(1);
    value += item->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    m_file.setValue(m_window, key, value);
    // Reloading applies the rewritten entry to the grid.
    LoadGridLayout(m_file, m_window, m_grid);
}

void TGridColumnEditForm::setColumnVisible(int row, bool visible)
{
    if (QListWidgetItem *item = m_list->item(row))
        item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
}

void TGridColumnEditForm::setAllVisible(bool visible)
{
    // Each setCheckState fires itemChanged, so every row rewrites its entry and reloads the
    // layout. Unchecking all leaves no visible column, so LoadGridLayout shows them all again.
    for (int i = 0; i < m_list->count(); ++i)
        setColumnVisible(i, visible);
}

void TGridColumnEditForm::moveColumn(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_list->count() || to >= m_list->count() || from == to)
        return;
    // Muting keeps the removal inside takeItem from running applyListOrder on a list that is one
    // row short.
    m_filling = true;
    QListWidgetItem *item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_filling = false;
    applyListOrder();
}

void TGridColumnEditForm::applyListOrder()
{
    if (!m_grid)
        return;
    QHeaderView *h = m_grid->horizontalHeader();
    // Rows before i already sit at their visual places, so row i's column is at i or later, and
    // moving it to i leaves them in place.
    for (int i = 0; i < m_list->count(); ++i) {
        const int logical = m_list->item(i)->data(kLogicalRole).toInt();
        const int from = h->visualIndex(logical);
        if (from != i)
            h->moveSection(from, i);
    }
    SaveGridLayoutOrTell(m_file, m_window, m_grid, this);
}

void TGridColumnEditForm::optimalWidths()
{
    // Without a grid or model the dialog closes as accepted with nothing changed.
    if (!m_grid || !m_grid->model()) {
        accept();
        return;
    }
    QAbstractItemModel *model = m_grid->model();
    QHeaderView *h = m_grid->horizontalHeader();
    const QFontMetrics titleFont(h->font());
    const QFontMetrics cellFont(m_grid->font());
    // Every column, hidden ones included, starts at its header text width plus 5 pixels.
    for (int c = 0; c < h->count(); ++c)
        h->resizeSection(c, titleFont.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + 5);
    // Walking the model's rows leaves the grid's current row where it is.
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            // Visible columns then only grow, to the widest cell text plus 10 pixels; every cell
            // of every row is measured, so the cost grows with rows times columns.
            const int w = cellFont.horizontalAdvance(model->index(r, c).data(Qt::DisplayRole).toString()) + 10;
            if (w > h->sectionSize(c))
                h->resizeSection(c, w);
        }
    }
    SaveGridLayoutOrTell(m_file, m_window, m_grid, this);
    accept();
}

void TGridColumnEditForm::done(int result)
{
    // Every close, whether by Kilépés or after the optimal widths, reapplies the file to the grid,
    // so the grid matches what was last written there.
    if (m_grid)
        LoadGridLayout(m_file, m_window, m_grid);
    QDialog::done(result);
}

} // namespace tovrin
