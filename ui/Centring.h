#pragma once

namespace echorift {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

/// A screen's area, in pixels.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// Where the top left corner of a window's frame goes so that a frame of `outerWidth` ×
/// `outerHeight` is centred on `screen`; half pixels are dropped.
ScreenPoint centredTopLeft(const ScreenArea& screen, int outerWidth, int outerHeight);

} // namespace echorift
