/*
 * Finds how far a layout must grow for the font in use, and stretches a control's box by scaling
 * its edges.
 */
#include "ui/layout/LayoutStretch.h"

#include <algorithm>
#include <cmath>

namespace echorift {

double stretchFactor(std::span<const LengthNeed> needs) {
    double factor = 1;
    for (const LengthNeed& need : needs) {
        // A place laid out as 0 is skipped rather than divided by.
        if (need.laidOut > 0)
            factor = std::max(factor, static_cast<double>(need.needed) / need.laidOut);
    }
    return factor;
}

PixelBox stretchedBox(const PixelBox& box, LayoutStretch stretch) {
    const auto edge = [](int at, double factor) {
        return static_cast<int>(std::lround(at * factor));
    };
    const int left = edge(box.left, stretch.across);
    const int top = edge(box.top, stretch.down);
    return {left, top, edge(box.left + box.width, stretch.across) - left,
            edge(box.top + box.height, stretch.down) - top};
}

} // namespace echorift
