/*
 * Checks stretchFactor, which finds how far lengths must grow for each need to fit, and
 * stretchedBox, which scales a box's position and size by a LayoutStretch.
 */
#include "ui/layout/LayoutStretch.h"

#include <gtest/gtest.h>

#include <vector>

namespace echorift {
namespace {

TEST(LayoutStretch, TheWidestNeedStretchesAndASmallerFontNever) {
    const LengthNeed fits[] = {{90, 105}, {17, 17}};
    // Every pair's first value fits within its second, so the factor stays at 1.
    EXPECT_EQ(stretchFactor(fits), 1.0);
    const LengthNeed wider[] = {{120, 105}, {150, 153}, {63, 41}, {5, 0}};
    // 120/105 ≈ 1.14 and 63/41 ≈ 1.54, so the greatest ratio wins. The pair {5, 0}, with nothing
    // to divide by, does not raise it.
    EXPECT_DOUBLE_EQ(stretchFactor(wider), 63.0 / 41.0);
}

TEST(LayoutStretch, BoxesThatMeetStillMeetAndBoxesApartNeverOverlap) {
    const LayoutStretch stretch{1.3, 1.45};
    // The path box, the label under it and the browse button beside the label above.
    const PixelBox text1 = stretchedBox({8, 32, 169, 18}, stretch);
    const PixelBox label = stretchedBox({8, 56, 81, 17}, stretch);
    const PixelBox label0 = stretchedBox({8, 16, 105, 17}, stretch);
    const PixelBox button = stretchedBox({128, 16, 50, 18}, stretch);
    EXPECT_LE(text1.top + text1.height, label.top);
    EXPECT_LE(label0.left + label0.width, button.left);
    const PixelBox left = stretchedBox({0, 0, 7, 3}, stretch);
    const PixelBox right = stretchedBox({7, 0, 7, 3}, stretch);
    // Two boxes that met at x = 7 still meet after stretching and rounding.
    EXPECT_EQ(left.left + left.width, right.left);
    // A default LayoutStretch leaves a box's width as it is.
    EXPECT_EQ(stretchedBox({10, 20, 30, 40}, {}).width, 30);
}

} // namespace
} // namespace echorift
