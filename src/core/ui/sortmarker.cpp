#include "core/ui/sortmarker.h"
#include <QHeaderView>

namespace tovrin {

void ShowSortMarker(QHeaderView *header, int section, bool ascending)
{
    const bool blocked = header->blockSignals(true);
    header->setSortIndicatorShown(section >= 0);
    // QHeaderView draws Qt::DescendingOrder as the upward arrow.
    header->setSortIndicator(section, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->blockSignals(blocked);
}

} // namespace tovrin
