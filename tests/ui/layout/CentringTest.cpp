/*
 * Checks centredTopLeft and frameOnScreen against worked screen and frame sizes.
 */
#include "ui/layout/Centring.h"

#include <gtest/gtest.h>

namespace echorift {
namespace {

TEST(Centring, HalvesTheRoomAndDropsHalfPixels) {
    // (1024 − 294) / 2 = 365, and (768 − 125) / 2 = 321.5, which drops to 321.
    EXPECT_EQ(centredTopLeft({0, 0, 1024, 768}, 294, 125), (ScreenPoint{365, 321}));
    EXPECT_EQ(centredTopLeft({0, 0, 1024, 768}, 293, 124), (ScreenPoint{365, 322}));
    EXPECT_EQ(centredTopLeft({1920, 0, 1280, 1024}, 280, 24), (ScreenPoint{2420, 500}));
    // (100 − 201) / 2 = −50.5 becomes −51, so half pixels drop toward negative infinity, not
    // toward zero.
    EXPECT_EQ(centredTopLeft({0, 0, 100, 100}, 201, 100), (ScreenPoint{-51, 0}));
}

TEST(Centring, NoFrameLargerThanTheWorkAreaNorOutsideIt) {
    const PixelBox screen{0, 0, 1280, 800};
    const PixelBox work{0, 0, 1280, 770}; // a panel along the bottom
    // The frame is centred on the whole screen: (1280 − 280) / 2 = 500 and (800 − 160) / 2 = 320.
    EXPECT_EQ(frameOnScreen(screen, work, 280, 160), (PixelBox{500, 320, 280, 160}))
        << "a frame that fits is centred on the screen as before";
    EXPECT_EQ(frameOnScreen(screen, work, 1300, 880), (PixelBox{0, 0, 1280, 770}));
    EXPECT_EQ(frameOnScreen(screen, work, 640, 780), (PixelBox{320, 0, 640, 770}));
    // Centring on the screen gives a top of (800 − 750) / 2 = 25. That is above the work area's
    // top of 40, so the frame moves down to 40.
    EXPECT_EQ(frameOnScreen(screen, {0, 40, 1280, 760}, 400, 750), (PixelBox{440, 40, 400, 750}))
        << "a panel along the top pushes the frame below it";
}

} // namespace
} // namespace echorift
