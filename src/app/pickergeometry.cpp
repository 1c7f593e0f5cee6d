/*
 * Sizes a picker at two thirds of w x h, at least 800 x 600, centred: w 1500 gives width 1000,
 * left 250.
 */
#include "app/pickergeometry.h"

namespace tovrin {

PickerGeometry ComputePickerGeometry(int w, int h)
{
    PickerGeometry g;
    g.width = (w / 3 < 400) ? 800 : w / 3 * 2;
    g.height = (h / 3 < 300) ? 600 : h / 3 * 2;
    g.left = (w - g.width) / 2;
    g.top = (h - g.height) / 2;
    return g;
}

} // namespace tovrin
