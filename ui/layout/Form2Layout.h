#pragma once

#include "ui/layout/PixelBox.h"

#include <string_view>

namespace echorift {

/// The progress window's layout, the same for every toolkit: each control's box in the client
/// area, in pixels at 96 dots per inch.
struct Form2Layout {
    static constexpr int ClientWidth = 288;
    static constexpr int ClientHeight = 94;

    /// The abort button.
    static constexpr PixelBox Command1{88, 56, 121, 25};
    /// The entry in hand, centred.
    static constexpr PixelBox Label1{8, 16, 273, 25};
    /// The percentage, right-aligned: a font too wide for `WidestPercent` grows it to the left
    /// only, so that its right edge stays where it is.
    static constexpr PixelBox Label2{232, 64, 41, 17};
    /// A thin bar along the bottom edge, under the button and the percentage: the whole run.
    static constexpr PixelBox RunProgress{8, 86, 273, 5};

    /// The widest percentage the run writes.
    static constexpr std::u16string_view WidestPercent = u"100.0%";
};

} // namespace echorift
