#pragma once

#include "ui/layout/PixelBox.h"

namespace echorift {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

/// Where the top left corner of a window's frame goes so that a frame of `outerWidth` ×
/// `outerHeight` is centred on `screen`; half pixels are dropped.
ScreenPoint centredTopLeft(const PixelBox& screen, int outerWidth, int outerHeight);

/// Where a frame of `outerWidth` × `outerHeight` goes: centred on `screen` as above, but no
/// larger than the `workArea` (the screen without its panels) and moved inside it.
PixelBox frameOnScreen(const PixelBox& screen, const PixelBox& workArea, int outerWidth,
                       int outerHeight);

} // namespace echorift
