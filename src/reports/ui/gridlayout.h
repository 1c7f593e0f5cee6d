#pragma once
// Column order, width and visibility of a window's grid, kept in Kesk_Grid.ini.
//
// A window gets its saved layout on show, and the two grid actions on the header's context
// menu, with one line:
//   new GridLayoutController(gridFile, this, ui->tableView);
#include "reports/gridlayoutfile.h"
#include <QObject>
#include <QPointer>
#include <QTableView>

class QAction;

namespace tovrin {

// The column's field name: the query's field for a query model, else the header's
// ItemModelDataSource::FieldNameRole value, else the header text.
QString gridFieldName(const QTableView *grid, int logicalColumn);
// The window's section name in the file.
QString gridWindowName(const QWidget *window);

// Writes every column's index, width and visibility under the window's section, key grid
// name + field name, and writes the file. A hidden column keeps the width it had when shown.
Status SaveGridLayout(GridLayoutFile &file, const QString &windowName, QTableView *grid);
// The same, telling the user (a message box over parent) when the file cannot be written.
bool SaveGridLayoutOrTell(GridLayoutFile &file, const QString &windowName, QTableView *grid, QWidget *parent);
// Reads every column's entry (default "-1,-1,0"): visibility and width (no width stored: the
// width the window gave the column), then moves the columns to their stored indexes (above
// 0) in up to 30 passes; when no column would be visible, all are shown.
void LoadGridLayout(GridLayoutFile &file, const QString &windowName, QTableView *grid);

class GridLayoutController : public QObject {
    Q_OBJECT
public:
    GridLayoutController(GridLayoutFile &file, QWidget *window, QTableView *grid);

    QAction *editAction() const { return m_edit; }   // "Táblázat oszlopainak karbantartása"
    QAction *saveAction() const { return m_save; }   // "Táblázat oszlopbeállításainak mentése"
    void load();
    // False (after telling the user) when the file could not be written.
    bool save();
    void edit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridLayoutFile &m_file;
    QPointer<QWidget> m_window;
    QPointer<QTableView> m_grid;
    QAction *m_edit = nullptr;
    QAction *m_save = nullptr;
    bool m_loaded = false;
};

} // namespace tovrin
