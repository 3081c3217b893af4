#include "ui/layout/Centring.h"

#include <algorithm>
#include <cmath>

namespace echorift {

ScreenPoint centredTopLeft(const PixelBox& screen, int outerWidth, int outerHeight) {
    // Half the room left over, rounded down, also where the frame is larger than the screen and
    // the room is negative; single precision halves every screen's size exactly.
    const auto half = [](int room) {
        return static_cast<int>(std::floor(static_cast<float>(room) / 2.0f));
    };
    return {screen.left + half(screen.width - outerWidth),
            screen.top + half(screen.height - outerHeight)};
}

PixelBox frameOnScreen(const PixelBox& screen, const PixelBox& workArea, int outerWidth,
                       int outerHeight) {
    const int width = std::min(outerWidth, workArea.width);
    const int height = std::min(outerHeight, workArea.height);
    const ScreenPoint centred = centredTopLeft(screen, width, height);
    return {std::clamp(centred.x, workArea.left, workArea.left + workArea.width - width),
            std::clamp(centred.y, workArea.top, workArea.top + workArea.height - height), width,
            height};
}

} // namespace echorift
