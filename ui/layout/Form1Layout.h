#pragma once

#include "ui/layout/PixelBox.h"

namespace echorift {

/// The main window's layout, the same for every toolkit: each control's box in the client area,
/// in pixels at 96 dots per inch, as laid out for a small Japanese font. A toolkit whose font
/// needs more room stretches it as a whole.
struct Form1Layout {
    static constexpr int ClientWidth = 279;
    static constexpr int ClientHeight = 124;

    /// One pixel beyond the right edge, so that the etched rule runs to it.
    static constexpr PixelBox Frame1{0, 0, 280, 2};
    static constexpr PixelBox Label1_0{8, 16, 105, 17};
    /// The Browse buttons end where the fields below them begin, so that no field covers the
    /// bottom of their captions at any scale.
    static constexpr PixelBox Command3{128, 14, 50, 18};
    static constexpr PixelBox Text1{8, 32, 169, 18};
    static constexpr PixelBox Label1_2{8, 56, 81, 17};
    static constexpr PixelBox Command2{128, 54, 50, 18};
    static constexpr PixelBox Text2{8, 72, 169, 18};
    static constexpr PixelBox Check1{8, 96, 17, 17};
    static constexpr PixelBox Label1_4{27, 99, 41, 17};
    static constexpr PixelBox Text3{69, 96, 41, 18};
    static constexpr PixelBox Label1_3{117, 99, 153, 17};
    static constexpr PixelBox Command1{192, 24, 81, 57};

    /// Where the next control on each label's line begins: its caption ends before that.
    static constexpr int Label1_0Limit = Command3.left;
    static constexpr int Label1_2Limit = Command2.left;
    static constexpr int Label1_4Limit = Text3.left;
    static constexpr int Label1_3Limit = ClientWidth;
};

} // namespace echorift
