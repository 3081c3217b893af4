#include "Centring.h"

#include <cmath>

namespace echorift {

ScreenPoint centredTopLeft(const ScreenArea& screen, int outerWidth, int outerHeight) {
    // Halved in single precision, as the window system of the original did in twips.
    const auto half = [](int room) {
        return static_cast<int>(std::floor(static_cast<float>(room) / 2.0f));
    };
    return {screen.left + half(screen.width - outerWidth),
            screen.top + half(screen.height - outerHeight)};
}

} // namespace echorift
