/*
 * Tests the field-text helpers: reading the skip-count text as a 16-bit number, trimming spaces,
 * which typed keys are discarded, and taking a path from a drop.
 */
#include "ui/command/FieldText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace echorift {
namespace {

std::string nameOf(const char* name) {
    return name;
}

struct SkipCase {
    const char* name;
    std::u16string text;
    std::optional<std::int16_t> expected;
};

void PrintTo(const SkipCase& value, std::ostream* out) {
    *out << value.name;
}

class SkipCount : public ::testing::TestWithParam<SkipCase> {};

// skipCountFromText gives nullopt for any text that is not a plain decimal number, and for any
// number that rounds outside int16_t.
TEST_P(SkipCount, ConvertsLikeThePlatformsSixteenBitConversion) {
    EXPECT_EQ(skipCountFromText(GetParam().text), GetParam().expected);
}

// Fractions round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and -007.5 gives -8. Any
// digit past the half, as in 2.51 or the long 2.500…01, rounds up, so 32767.5 becomes 32768 and
// fails. Only spaces are trimmed, so a leading tab fails. Exponents, hexadecimal and full-width
// digits are refused, and leading zeros still read as decimal.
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

// Only ASCII spaces at either end go; tabs and full-width spaces stay, and so do spaces inside the
// text.
TEST(FieldText, TrimmingTakesOnlySpacesAtTheEnds) {
    EXPECT_EQ(trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(trimSpaces(u"   "), u"");
    EXPECT_EQ(trimSpaces(u"\t a \t"), u"\t a \t");
    EXPECT_EQ(trimSpaces(u"　a　"), u"　a　");
    EXPECT_EQ(trimSpaces(u"a"), u"a");
}

// Exactly the ASCII letters are discarded. The characters just outside A to Z and a to z, digits,
// sign, point, control keys, and full-width or kana characters are all kept.
TEST(FieldText, OnlyLettersAreDiscardedKeys) {
    for (char16_t key : {u'A', u'Z', u'a', u'z'})
        EXPECT_TRUE(isDiscardedKey(key)) << static_cast<int>(key);
    for (char16_t key : {u'@', u'[', u'`', u'{', u'0', u'-', u'.', u'\b', u'\x16', u'ａ', u'あ'})
        EXPECT_FALSE(isDiscardedKey(key)) << static_cast<int>(key);
}

// Only the first dropped path counts, trimmed of spaces; a blank path or an empty drop gives an
// empty text.
TEST(FieldText, ADropGivesItsFirstPathTrimmed) {
    const std::vector<std::u16string> several{u"  /a/first.fpk ", u"/a/second.fpk"};
    EXPECT_EQ(droppedFilePath(several), u"/a/first.fpk");
    const std::vector<std::u16string> blank{u"   "};
    EXPECT_EQ(droppedFilePath(blank), u"");
    EXPECT_EQ(droppedFilePath({}), u"");
}

} // namespace
} // namespace echorift
