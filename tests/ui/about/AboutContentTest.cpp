/*
 * Checks the About box's layout data: the gradient bands that step from black to blue down a given
 * height, and the labels that sit centred across the box, with the version line second and an
 * underlined mail label fifth.
 */
#include "ui/about/AboutContent.h"
#include "Version.h"

#include <gtest/gtest.h>

namespace echorift {
namespace {

// At height 152, band 0 starts at exactly 0 with blue 0 and band 255 ends at 152 with blue 255.
// The loop proves that each band starts where the one before ends and is one step bluer, so the
// bands leave no gap.
TEST(AboutContent, BandsRunFromBlackToBlueAndCoverTheHeightWithoutGap) {
    EXPECT_EQ(gradientBand(0, 152).top, 0.0);
    EXPECT_EQ(gradientBand(0, 152).blue, 0);
    EXPECT_EQ(gradientBand(255, 152).blue, 255);
    EXPECT_DOUBLE_EQ(gradientBand(255, 152).bottom, 152.0);
    for (int i = 1; i < GradientBands; ++i) {
        EXPECT_DOUBLE_EQ(gradientBand(i, 152).top, gradientBand(i - 1, 152).bottom);
        EXPECT_EQ(gradientBand(i, 152).blue, gradientBand(i - 1, 152).blue + 1);
    }
}

// The sum 2 * left + width equals 233 only when both margins are equal in a span of 233. For
// example, a label 33 wide must start at 100.
TEST(AboutContent, LabelsAreCentredAndTheLastIsTheMailAddress) {
    for (const AboutLabel& label : aboutLabels())
        EXPECT_EQ(2 * label.box.left + label.box.width, 233)
            << std::string(label.name.begin(), label.name.end());
    EXPECT_EQ(aboutLabels()[1].text, VersionLine);
    EXPECT_EQ(authorMailAddress(), u"author@example.jp");
    EXPECT_TRUE(aboutLabels()[4].underline);
}

} // namespace
} // namespace echorift
