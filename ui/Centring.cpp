#include "ui/Centring.h"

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

} // namespace echorift
