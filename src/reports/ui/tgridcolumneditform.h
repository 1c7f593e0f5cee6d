#pragma once
// "Aktív táblázat oszlopai": the columns of a grid with their visibility, their order by
// dragging, and "Optimális szélesség" that fits every column to its contents.
#include "reports/gridlayoutfile.h"
#include <QDialog>
#include <QPointer>

class QListWidget;
class QTableView;

namespace tovrin {

class TGridColumnEditForm : public QDialog {
    Q_OBJECT
public:
    TGridColumnEditForm(GridLayoutFile &file, QString windowName, QTableView *grid, QWidget *parent = nullptr);

    // Saves the grid's layout and lists its columns (what showing the editor does).
    void refreshList();
    void setColumnVisible(int row, bool visible);
    void setAllVisible(bool visible);        // "Mindet kijelöli" / "Mindet törli"
    void moveColumn(int from, int to);       // a drag in the list
    void optimalWidths();                    // "Optimális szélesség" (saves and closes)
    QListWidget *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void applyListOrder();
    void visibilityChanged(int row);

    GridLayoutFile &m_file;
    QString m_window;
    QPointer<QTableView> m_grid;
    QListWidget *m_list = nullptr;
    bool m_filling = false;
};

} // namespace tovrin
