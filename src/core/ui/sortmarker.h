#pragma once
class QHeaderView;

namespace tovrin {

// The sort marker of a grid title: pointing up for an ascending list, down for a descending
// one, in every window alike (Qt's own order names draw the other way round in its styles).
// A negative section shows no marker.
void ShowSortMarker(QHeaderView *header, int section, bool ascending);

} // namespace tovrin
