#include "extract/EntryLineFit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace echorift {
namespace {

// Half-width letters are 1 wide, everything else 2, as in a Japanese proportional font.
int cellWidth(std::u16string_view text) {
    int width = 0;
    for (const char16_t c : text)
        width += c < 0x80 ? 1 : 2;
    return width;
}

TEST(EntryLineFit, ALineThatFitsIsShownWhole) {
    const std::u16string line = u"7... a.wav";
    EXPECT_EQ(fittedEntryLine(line, cellWidth(line), cellWidth), line);
}

TEST(EntryLineFit, ALongLineKeepsItsIndexAndTheNamesEnd) {
    const std::u16string line = u"101... Not Wav format (音声音声音声音声)";
    for (const int room : {39, 32, 24, 16}) {
        const std::u16string shown = fittedEntryLine(line, room, cellWidth);
        EXPECT_LE(cellWidth(shown), room) << room;
        // Every room wastes less than one character, the widest being 2.
        EXPECT_GT(cellWidth(shown), room - 2) << room;
        EXPECT_EQ(shown.substr(0, 7), u"101... ") << room;
        EXPECT_EQ(shown.substr(shown.size() - 3), u"音声)") << room;
        const std::size_t cut = shown.find(u'\u2026');
        ASSERT_NE(cut, std::u16string::npos) << room;
        // Both sides of the cut are the line's own front and end.
        EXPECT_EQ(line.substr(0, cut), shown.substr(0, cut)) << room;
        const std::u16string_view end = std::u16string_view(shown).substr(cut + 1);
        EXPECT_EQ(line.substr(line.size() - end.size()), end) << room;
    }
    // Room to spare after the name's end goes to the front.
    EXPECT_EQ(fittedEntryLine(line, 32, cellWidth), u"101... Not Wav \u2026声音声音声音声)");
}

TEST(EntryLineFit, NeverCutAtTheFrontNorInsideASurrogatePair) {
    EXPECT_EQ(fittedEntryLine(u"12345... name.wav", 4, cellWidth), u"12345... \u2026");
    // U+20B9F lies outside the basic plane; half of it would just fit at either side.
    EXPECT_EQ(fittedEntryLine(u"1... 𠮟𠮟𠮟𠮟.wav", 16, cellWidth), u"1... 𠮟\u2026.wav");
}

} // namespace
} // namespace echorift
