#pragma once

#include "ui/layout/PixelBox.h"

#include <span>

namespace echorift {

/// How much a window laid out for one font must grow, across and down, so that the font in use
/// fits into every control.
struct LayoutStretch {
    double across = 1;
    double down = 1;
};

/// One length the font in use needs, and the length the layout gives that place.
struct LengthNeed {
    int needed = 0;
    int laidOut = 0;
};

/// The largest needed-to-laid-out ratio, never below 1: a larger font stretches the layout, a
/// smaller one leaves it as laid out.
double stretchFactor(std::span<const LengthNeed> needs);

/// `box` stretched. Its edges are stretched, not its size, so that boxes which meet in the
/// layout still meet and boxes which are apart never overlap.
PixelBox stretchedBox(const PixelBox& box, LayoutStretch stretch);

} // namespace echorift
