#pragma once

#include "ui/layout/PixelBox.h"

#include <array>
#include <string_view>

namespace echorift {

/// One of the About window's five labels.
struct AboutLabel {
    std::u16string_view name; ///< "Label1_0" … "Label1_3", "lblID"
    std::u16string_view text;
    PixelBox box; ///< In pixels at 96 dots per inch.
    double points = 12;
    bool underline = false;
};

inline constexpr int AboutClientWidth = 233;
inline constexpr int AboutClientHeight = 152;

/// The four lines of `Label1` (indexes 0 to 3), then the mail address `lblID`.
const std::array<AboutLabel, 5>& aboutLabels();

/// The text of `lblID`: a plain mail address, handed to the shell after "mailto:".
std::u16string_view authorMailAddress();

/// One band of the gradient, in pixels: rows `top` up to `bottom` (exclusive) in blue `blue`.
struct GradientBand {
    double top = 0;
    double bottom = 0;
    int blue = 0;
};

inline constexpr int GradientBands = 256;

/// Band `index` (0 to 255) of a client area `clientHeight` pixels tall: the top one black, the
/// bottom one full blue, together covering the height without gap.
GradientBand gradientBand(int index, int clientHeight);

} // namespace echorift
