#pragma once

namespace echorift {

/// A rectangle of pixels: a control's place in its window's client area, or a screen's area.
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    bool operator==(const PixelBox&) const = default;
};

} // namespace echorift
