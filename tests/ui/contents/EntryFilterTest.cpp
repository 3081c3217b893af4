/*
 * Checks that an EntryFilter made from typed text decides which folded entry names are shown. It
 * also checks that shownRows and filterCountText turn those decisions into row indexes and a count
 * line. Each parameterized case folds its entry with foldedForFilter before asking shows, so the
 * filter is tested against folded names, the same form shownRows is given.
 */
#include "ui/contents/EntryFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace echorift {
namespace {

struct FilterCase {
    const char* name;
    std::u16string typed;
    std::u16string entry;
    bool shown;
};

// Prints only the case's name, so a failing instance is named the same way the instantiation names
// it.
void PrintTo(const FilterCase& value, std::ostream* out) {
    *out << value.name;
}

class EntryFilterCase : public ::testing::TestWithParam<FilterCase> {};

TEST_P(EntryFilterCase, ShowsTheNamesItShould) {
    const FilterCase& c = GetParam();
    // The entry is folded here, as the names passed to shownRows are below, and the filter's
    // verdict is compared with the expected one.
    EXPECT_EQ(EntryFilter(c.typed).shows(foldedForFilter(c.entry)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryFilterCase,
    ::testing::Values(
        FilterCase{"EmptyShowsAll", u"  ", u"v_0412_03.wav", true},
        FilterCase{"Contained", u"0412", u"v_0412_03.wav", true},
        FilterCase{"NotContained", u"0413", u"v_0412_03.wav", false},
        FilterCase{"SpacesAroundAreLeftOut", u" 0412 ", u"v_0412_03.wav", true},
        FilterCase{"FullWidthSignsFindHalfWidth", u"Ｖ＿０４１２", u"v_0412_03.wav", true},
        FilterCase{"FullWidthDigitsFindHalfWidth", u"０４１２", u"v_0412_03.wav", true},
        FilterCase{"HalfWidthFindsFullWidth", u"v0412", u"ｖ０４１２.wav", true},
        FilterCase{"CapitalsFindSmallLetters", u"V_04", u"v_0412_03.wav", true},
        FilterCase{"Japanese", u"ドラム", u"ドラム1.wav", true},
        FilterCase{"StarMatchesTheWholeName", u"v_04*.wav", u"v_0412_03.wav", true},
        FilterCase{"APatternIsNoLongerContained", u"04*", u"v_0412_03.wav", false},
        FilterCase{"QuestionMarkIsOneCharacter", u"?.wav", u"ド.wav", true},
        FilterCase{"QuestionMarkIsNotTwo", u"?.wav", u"ドド.wav", false},
        FilterCase{"FullWidthWildcards", u"Ｖ＿＊", u"v_0412_03.wav", true},
        FilterCase{"APairOfSurrogatesIsOneCharacter", u"?.wav", u"𠮷.wav", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryFilter, ShownRowsKeepTheirOrderAndTheCountGroupsDigits) {
    const std::vector<std::u16string> names{foldedForFilter(u"a1.voc"), foldedForFilter(u"b.voc"),
                                            foldedForFilter(u"A2.voc")};
    // Rows 0 and 2 match "a" whatever its case, and come back in their original order; a filter
    // made without text shows all three rows.
    EXPECT_EQ(shownRows(names, EntryFilter(u"a")), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(shownRows(names, EntryFilter()).size(), 3u);
    // Both counts are grouped by thousands with commas.
    EXPECT_EQ(filterCountText(1204, 30000), u"1,204 / 30,000 項目");
}

} // namespace
} // namespace echorift
