/*
 * Checks the constant boxes of Form2Layout. Each control must lie inside the client area, and no
 * two may overlap. The progress bar must sit below the button and the percentage label, lined up
 * with Label1's left edge and width.
 */
#include "ui/layout/Form2Layout.h"

#include <gtest/gtest.h>

namespace echorift {
namespace {

bool inside(const PixelBox& box) {
    return box.left >= 0 && box.top >= 0 && box.right() <= Form2Layout::ClientWidth &&
           box.bottom() <= Form2Layout::ClientHeight;
}

bool overlap(const PixelBox& a, const PixelBox& b) {
    // The comparisons are strict, so boxes that only share an edge do not count as overlapping.
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

TEST(Form2Layout, EveryControlLiesInsideTheClientAreaAndNoneCoversAnother) {
    const PixelBox boxes[] = {Form2Layout::Command1, Form2Layout::Label1, Form2Layout::Label2,
                              Form2Layout::RunProgress};
    for (const PixelBox& box : boxes) {
        EXPECT_TRUE(inside(box)) << box.left << "," << box.top;
        for (const PixelBox& other : boxes) {
            // Comparing addresses skips a box against itself; every other pair is checked both
            // ways round.
            if (&other != &box) {
                EXPECT_FALSE(overlap(box, other)) << box.left << "," << box.top;
            }
        }
    }
}

TEST(Form2Layout, TheBarRunsUnderTheButtonAndThePercentage) {
    EXPECT_GE(Form2Layout::RunProgress.top, Form2Layout::Command1.bottom());
    EXPECT_GE(Form2Layout::RunProgress.top, Form2Layout::Label2.bottom());
    EXPECT_EQ(Form2Layout::RunProgress.left, Form2Layout::Label1.left);
    EXPECT_EQ(Form2Layout::RunProgress.width, Form2Layout::Label1.width);
    // The percentage grows to the left only: room there before the button.
    EXPECT_GT(Form2Layout::Label2.left, Form2Layout::Command1.right());
}

} // namespace
} // namespace echorift
