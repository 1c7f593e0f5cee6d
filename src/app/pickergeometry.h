#pragma once
// Size and place of the lookup windows (partner, contract, service-item pickers): two
// thirds of the main window, at least 800 x 600, centred over it.
#include <QRect>

namespace tovrin {

struct PickerGeometry {
    int width = 800;
    int height = 600;
    int left = 0;
    int top = 0;
    QRect rect() const { return QRect(left, top, width, height); }
    bool operator==(const PickerGeometry &) const = default;
};

// For a main window of w x h (integer division toward zero).
PickerGeometry ComputePickerGeometry(int w, int h);

} // namespace tovrin
