#pragma once
// Small pieces every list window shares: the grid set-up and the picture of a due refresh.
#include <QIcon>

class QTableView;

namespace tovrin {

// Whole-row single selection, no editing in the grid, alternating rows 19 pixels high
// without row titles, columns the user may move, a clickable header.
void SetupListGrid(QTableView *grid);

// The refresh picture with a red mark: the list no longer shows what the filters ask for.
QIcon PendingIcon(const QIcon &base);

} // namespace tovrin
