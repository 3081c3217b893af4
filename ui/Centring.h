#pragma once

#include "ui/PixelBox.h"

namespace echorift {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

/// Where the top left corner of a window's frame goes so that a frame of `outerWidth` ×
/// `outerHeight` is centred on `screen`; half pixels are dropped.
ScreenPoint centredTopLeft(const PixelBox& screen, int outerWidth, int outerHeight);

} // namespace echorift
