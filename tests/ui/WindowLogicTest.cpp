/*
 * Tests the front end's logic that needs no window: reading a skip count and trimming field text,
 * which keys are dropped, the path a drop gives, the output folder a run gets, why a pack cannot
 * start, where frames are placed and how layouts stretch, the argument text of a command line, the
 * about box's contents and how an entry line is cut to fit. The parameterised suites name each
 * case by its own `name`, through PrintTo in failure messages and nameOf for the test's name.
 */
#include "Version.h"
#include "support/TempDir.h"
#include "ui/AboutContent.h"
#include "ui/Centring.h"
#include "ui/CommandLineText.h"
#include "ui/EntryLineFit.h"
#include "ui/FieldText.h"
#include "ui/LayoutStretch.h"
#include "ui/OutputFolder.h"
#include "ui/PackCheck.h"
#include "ui/WindowTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace echorift {
namespace {

// The name generator must return a std::string that is a valid test name, which the plain letters
// of each case name are.
std::string nameOf(const char* name) {
    return name;
}

struct SkipCase {
    const char* name;
    std::u16string text;
    // nullopt stands for text the conversion rejects.
    std::optional<std::int16_t> expected;
};

// Makes gtest show a case by its name rather than dumping its bytes.
void PrintTo(const SkipCase& value, std::ostream* out) {
    *out << value.name;
}

class SkipCount : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipCount, ConvertsLikeThePlatformsSixteenBitConversion) {
    EXPECT_EQ(skipCountFromText(GetParam().text), GetParam().expected);
}

// Rounding is half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and -007.5 gives -8. The range
// is checked after rounding, so 32767.5, which rounds to 32768, is rejected. Only spaces around
// the number are allowed; a tab, a gap, full-width digits, an exponent or hexadecimal text are
// rejected.
INSTANTIATE_TEST_SUITE_P(
    FieldText, SkipCount,
    ::testing::Values(
        SkipCase{"Plain", u"12", 12}, SkipCase{"SpacesAround", u"  12 ", 12},
        SkipCase{"Negative", u"-3", -3}, SkipCase{"PlusSign", u"+7", 7},
        SkipCase{"HalfToEvenDown", u"2.5", 2}, SkipCase{"HalfToEvenUp", u"3.5", 4},
        SkipCase{"AboveHalf", u"2.51", 3}, SkipCase{"BelowHalf", u"2.49", 2},
        SkipCase{"NegativeHalf", u"-2.5", -2}, SkipCase{"FractionOnly", u".5", 0},
        SkipCase{"TrailingPoint", u"5.", 5}, SkipCase{"Lowest", u"-32768", -32768},
        SkipCase{"Highest", u"32767", 32767},
        SkipCase{"RoundedPastHighest", u"32767.5", std::nullopt},
        SkipCase{"AboveRange", u"32768", std::nullopt},
        SkipCase{"BelowRange", u"-32769", std::nullopt},
        SkipCase{"LongPastedNumber", u"99999999999999999999", std::nullopt},
        SkipCase{"Empty", u"", std::nullopt}, SkipCase{"SignOnly", u"-", std::nullopt},
        SkipCase{"PointOnly", u".", std::nullopt}, SkipCase{"SpaceInside", u"1 2", std::nullopt},
        SkipCase{"SignBeforeSpace", u"- 3", std::nullopt},
        SkipCase{"TabAround", u"\t12", std::nullopt},
        SkipCase{"FullWidthDigits", u"１２", std::nullopt},
        SkipCase{"Exponent", u"1e3", std::nullopt}, SkipCase{"LeadingZerosAreDecimal", u"010", 10},
        SkipCase{"LeadingZerosWithFraction", u"-007.5", -8},
        SkipCase{"Hexadecimal", u"0x3", std::nullopt},
        SkipCase{"LongFractionAboveHalf", u"2.50000000000000000000001", 3},
        SkipCase{"PointAfterSign", u"-.", std::nullopt},
        SkipCase{"TwoPoints", u"1.2.3", std::nullopt}),
    [](const auto& info) { return nameOf(info.param.name); });

// Only U+0020 is trimmed: tabs and the ideographic space stay, and text of spaces alone becomes
// empty.
TEST(FieldText, TrimmingTakesOnlySpacesAtTheEnds) {
    EXPECT_EQ(trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(trimSpaces(u"   "), u"");
    EXPECT_EQ(trimSpaces(u"\t a \t"), u"\t a \t");
    EXPECT_EQ(trimSpaces(u"　a　"), u"　a　");
    EXPECT_EQ(trimSpaces(u"a"), u"a");
}

// The characters just outside A-Z and a-z, '@', '[', '`' and '{', check both ends of each range;
// full-width letters, kana, backspace and control characters are kept.
TEST(FieldText, OnlyLettersAreDiscardedKeys) {
    for (char16_t key : {u'A', u'Z', u'a', u'z'})
        EXPECT_TRUE(isDiscardedKey(key)) << static_cast<int>(key);
    for (char16_t key : {u'@', u'[', u'`', u'{', u'0', u'-', u'.', u'\b', u'\x16', u'ａ', u'あ'})
        EXPECT_FALSE(isDiscardedKey(key)) << static_cast<int>(key);
}

// Only the first path counts, trimmed; a blank first path or an empty list gives empty text.
TEST(FieldText, ADropGivesItsFirstPathTrimmed) {
    const std::vector<std::u16string> several{u"  /a/first.fpk ", u"/a/second.fpk"};
    EXPECT_EQ(droppedFilePath(several), u"/a/first.fpk");
    const std::vector<std::u16string> blank{u"   "};
    EXPECT_EQ(droppedFilePath(blank), u"");
    EXPECT_EQ(droppedFilePath({}), u"");
}

struct FolderCase {
    const char* name;
    std::u16string text;
    std::u16string ownFolder;
    SeparatorRules rules;
    std::u16string expected;
};

void PrintTo(const FolderCase& value, std::ostream* out) {
    *out << value.name;
}

class OutputFolderOfARun : public ::testing::TestWithParam<FolderCase> {};

TEST_P(OutputFolderOfARun, IsTrimmedDefaultedAndLosesOneSeparator) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(normaliseOutputFolder(c.text, c.ownFolder, c.rules), c.expected);
}

constexpr auto Win = SeparatorRules::Windows;
constexpr auto Posix = SeparatorRules::Posix;

INSTANTIATE_TEST_SUITE_P(
    OutputFolder, OutputFolderOfARun,
    ::testing::Values(
        FolderCase{"TrailingBackslash", u"D:\\out\\", u"C:\\Tools", Win, u"D:\\out"},
        FolderCase{"SecondBackslashStays", u"D:\\out\\\\", u"C:\\Tools", Win, u"D:\\out\\"},
        FolderCase{"DriveRoot", u"D:\\", u"C:\\Tools", Win, u"D:"},
        FolderCase{"SlashStaysOnWindows", u"D:/out/", u"C:\\Tools", Win, u"D:/out/"},
        FolderCase{"TrimmedFirst", u"  D:\\out\\  ", u"C:\\Tools", Win, u"D:\\out"},
        FolderCase{"EmptyGivesOwnFolder", u"", u"C:\\Tools", Win, u"C:\\Tools"},
        FolderCase{"SpacesGiveOwnFolder", u"   ", u"C:\\Tools", Win, u"C:\\Tools"},
        FolderCase{"OwnFolderADriveRoot", u"", u"D:\\", Win, u"D:"},
        FolderCase{"TrailingSlash", u"/out/", u"/opt", Posix, u"/out"},
        FolderCase{"SecondSlashStays", u"/out//", u"/opt", Posix, u"/out/"},
        FolderCase{"Root", u"/", u"/opt", Posix, u""},
        FolderCase{"NoSeparator", u"/out", u"/opt", Posix, u"/out"},
        FolderCase{"BackslashIsPartOfTheNameOnPosix", u"/out\\", u"/opt", Posix, u"/out\\"},
        FolderCase{"OwnFolderOnPosix", u" ", u"/opt", Posix, u"/opt"}),
    [](const auto& info) { return nameOf(info.param.name); });

// A folder is reported Missing like an absent path, an empty file has NoData, and surrounding
// quotes are not stripped, so a quoted path to an existing pack is Missing.
TEST(PackCheck, TellsEachReasonTheRunCannotStart) {
    test::TempDir folder;
    std::ofstream(folder / "empty.fpk").close();
    std::ofstream(folder / "pack.fpk", std::ios::binary) << "data";
    const auto check = [](const std::filesystem::path& path) {
        return checkPack(path.u16string());
    };
    EXPECT_EQ(checkPack(u""), PackCheck::NoPath);
    EXPECT_EQ(check(folder / "missing.fpk"), PackCheck::Missing);
    EXPECT_EQ(check(folder.path()), PackCheck::Missing);
    EXPECT_EQ(check(folder / "empty.fpk"), PackCheck::NoData);
    EXPECT_EQ(check(folder / "pack.fpk"), PackCheck::Ready);
    // Quotes the path of the 4-byte pack that is Ready when unquoted.
    std::u16string quoted(1, u'"');
    quoted.append((folder / "pack.fpk").u16string()).push_back(u'"');
    EXPECT_EQ(checkPack(quoted), PackCheck::Missing) << "quotes are part of the path";
#ifndef _WIN32
    // Something that is no file has no size to read; the check opens nothing, so nothing waits.
    ASSERT_EQ(::mkfifo((folder / "fifo.fpk").c_str(), 0600), 0);
    EXPECT_EQ(check(folder / "fifo.fpk"), PackCheck::NoData);
    // A device gives the same answer as the pipe.
    EXPECT_EQ(check("/dev/zero"), PackCheck::NoData);
#endif

    // Each kind that stops a run has its own text.
    EXPECT_EQ(packCheckMessage(PackCheck::NoPath), u"ターゲットファイル名を入力してください。");
    EXPECT_EQ(packCheckMessage(PackCheck::Missing), u"ターゲットファイルが見つかりません。");
    EXPECT_EQ(packCheckMessage(PackCheck::NoData), u"ターゲットファイルにはデータがありません。");
}

// The top-left is left + (area - frame) / 2, rounded down: (1024 - 294) / 2 = 365, (768 - 125) / 2
// = 321.5 gives 321, the second screen adds 1920 to (1280 - 280) / 2 = 500, and (100 - 201) / 2 =
// -50.5 gives -51, down rather than toward zero.
TEST(Centring, HalvesTheRoomAndDropsHalfPixels) {
    EXPECT_EQ(centredTopLeft({0, 0, 1024, 768}, 294, 125), (ScreenPoint{365, 321}));
    EXPECT_EQ(centredTopLeft({0, 0, 1024, 768}, 293, 124), (ScreenPoint{365, 322}));
    EXPECT_EQ(centredTopLeft({1920, 0, 1280, 1024}, 280, 24), (ScreenPoint{2420, 500}));
    EXPECT_EQ(centredTopLeft({0, 0, 100, 100}, 201, 100), (ScreenPoint{-51, 0}));
}

// The frame is shrunk to the work area, centred on the whole screen, then moved inside the work
// area: 280 by 160 lands at (1280 - 280) / 2 = 500 and (800 - 160) / 2 = 320; 640 by 780 shrinks
// to a height of 770 at the top; the last frame, centred at 25, moves down to the work area's top
// at 40.
TEST(Centring, NoFrameLargerThanTheWorkAreaNorOutsideIt) {
    const PixelBox screen{0, 0, 1280, 800};
    const PixelBox work{0, 0, 1280, 770}; // a panel along the bottom
    EXPECT_EQ(frameOnScreen(screen, work, 280, 160), (PixelBox{500, 320, 280, 160}))
        << "a frame that fits is centred on the screen as before";
    EXPECT_EQ(frameOnScreen(screen, work, 1300, 880), (PixelBox{0, 0, 1280, 770}));
    EXPECT_EQ(frameOnScreen(screen, work, 640, 780), (PixelBox{320, 0, 640, 770}));
    EXPECT_EQ(frameOnScreen(screen, {0, 40, 1280, 760}, 400, 750), (PixelBox{440, 40, 400, 750}))
        << "a panel along the top pushes the frame below it";
}

// The factor is the largest ratio of first to second length, never below 1: 63/41, about 1.54,
// beats 120/105, about 1.14; 150/153 is below 1, and the pair with a zero second does not win.
TEST(LayoutStretch, TheWidestNeedStretchesAndASmallerFontNever) {
    const LengthNeed fits[] = {{90, 105}, {17, 17}};
    EXPECT_EQ(stretchFactor(fits), 1.0);
    const LengthNeed wider[] = {{120, 105}, {150, 153}, {63, 41}, {5, 0}};
    EXPECT_DOUBLE_EQ(stretchFactor(wider), 63.0 / 41.0);
}

// With factors 1.3 and 1.45, the label under the path box must stay below it and the label beside
// the button must stay left of it; boxes that touch at 7 must still touch after stretching, and a
// default stretch keeps a width of 30.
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
    EXPECT_EQ(left.left + left.width, right.left);
    EXPECT_EQ(stretchedBox({10, 20, 30, 40}, {}).width, 30);
}

// The program name ends at the first space or tab outside quotes, the blanks after it are skipped
// and the rest is kept as written, trailing space and quotes included. An unclosed quote takes the
// whole line as the name, leaving no arguments; text that looks like an option passes through
// unchanged.
TEST(CommandLineText, TheArgumentTextIsEverythingAfterTheProgramsName) {
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift.exe D:\\a.fpk"), u"D:\\a.fpk");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift \"D:\\my packs\\a.fpk\""),
              u"\"D:\\my packs\\a.fpk\"");
    EXPECT_EQ(argumentTextOfCommandLine(u"\"C:\\Program Files\\echorift.exe\"  x y "), u"x y ");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift\tx"), u"x");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift"), u"");
    EXPECT_EQ(argumentTextOfCommandLine(u"\"C:\\echorift x"), u"");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift -platform bogus"), u"-platform bogus");
}

// Band 0 starts at the top with blue 0 and band 255 ends at the full height of 152 with blue 255;
// each band starts where the one before ends and is one step bluer, so no gap is left.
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

// 2 * left + width = 233 puts every label's centre at 116.5, half of 233; label 1 shows the
// version line and label 4 is underlined.
TEST(AboutContent, LabelsAreCentredAndTheLastIsTheMailAddress) {
    for (const AboutLabel& label : aboutLabels())
        EXPECT_EQ(2 * label.box.left + label.box.width, 233)
            << std::string(label.name.begin(), label.name.end());
    EXPECT_EQ(aboutLabels()[1].text, VersionLine);
    EXPECT_EQ(authorMailAddress(), u"author@example.jp");
    EXPECT_TRUE(aboutLabels()[4].underline);
}

// Half-width letters are 1 wide, everything else 2, as in a Japanese proportional font.
int cellWidth(std::u16string_view text) {
    int width = 0;
    // Counts UTF-16 units, so a character outside the basic plane, stored as a surrogate pair,
    // counts 4.
    for (const char16_t c : text)
        width += c < 0x80 ? 1 : 2;
    return width;
}

TEST(EntryLineFit, ALineThatFitsIsShownWhole) {
    const std::u16string line = u"7... a.wav";
    // Room equal to the line's width is enough; nothing is cut.
    EXPECT_EQ(fittedEntryLine(line, cellWidth(line), cellWidth), line);
}

TEST(EntryLineFit, ALongLineKeepsItsIndexAndTheNamesEnd) {
    const std::u16string line = u"101... Not Wav format (音声音声音声音声)";
    // Each room is below the line's width of 48 (23 half-width characters, 12 full-width ones and
    // a parenthesis), so every case cuts it. At 32 the shown line is 15 of the front, 2 for U+2026
    // and 15 of the end.
    for (const int room : {39, 32, 24, 16}) {
        const std::u16string shown = fittedEntryLine(line, room, cellWidth);
        EXPECT_LE(cellWidth(shown), room) << room;
        // Every room wastes less than one character, the widest being 2.
        EXPECT_GT(cellWidth(shown), room - 2) << room;
        EXPECT_EQ(shown.substr(0, 7), u"101... ") << room;
        EXPECT_EQ(shown.substr(shown.size() - 3), u"音声)") << room;
        // The cut is marked by U+2026, which cellWidth counts as 2.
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

// The index part "12345... " is 9 wide, past a room of 4, yet it is kept whole with the mark after
// it. In the second line the front, one 𠮟, the mark and ".wav" take 5 + 4 + 2 + 4 = 15 of 16; the
// spare unit is not spent on half a pair.
TEST(EntryLineFit, NeverCutAtTheFrontNorInsideASurrogatePair) {
    EXPECT_EQ(fittedEntryLine(u"12345... name.wav", 4, cellWidth), u"12345... \u2026");
    // U+20B9F lies outside the basic plane; half of it would just fit at either side.
    EXPECT_EQ(fittedEntryLine(u"1... 𠮟𠮟𠮟𠮟.wav", 16, cellWidth), u"1... 𠮟\u2026.wav");
}

} // namespace
} // namespace echorift
