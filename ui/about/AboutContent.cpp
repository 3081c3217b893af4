/*
 * Holds the About window's fixed label texts, boxes and font sizes, and works out the bands of its
 * background gradient.
 */
#include "ui/about/AboutContent.h"

#include "Version.h"

namespace echorift {

const std::array<AboutLabel, 5>& aboutLabels() {
    static const std::array<AboutLabel, 5> labels{{
        {u"Label1_0", u"fpk音声WAV取り出しソフト", {8, 16, 217, 17}, 12},
        {u"Label1_1", VersionLine, {8, 40, 217, 17}, 12},
        {u"Label1_2", u"Copyright (C) 2026 Echorift", {8, 64, 217, 17}, 11.25},
        {u"Label1_3", u"作者へのメール", {8, 96, 217, 17}, 11.25},
        {u"lblID", u"author@example.jp", {32, 120, 169, 17}, 11.25, true},
    }};
    return labels;
}

std::u16string_view authorMailAddress() {
    // Index 4 is the lblID entry, so the address is always that label's text.
    return aboutLabels()[4].text;
}

GradientBand gradientBand(int index, int clientHeight) {
    // 256 bands of 2 units each on a vertical scale of 512 units.
    const double unit = clientHeight / 512.0;
    // Example: a 152-pixel client gives a unit of 0.296875, so band 0 spans 0 to 0.59375 and band
    // 255 ends at exactly 152.
    return {2.0 * index * unit, (2.0 * index + 2.0) * unit, index};
}

} // namespace echorift
