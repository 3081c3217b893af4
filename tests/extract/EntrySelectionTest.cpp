/*
 * Checks EntrySelection, which picks entries by 1-based index, index range or name pattern with *
 * and ?. The parameterized test adds each case's specs, asks chooses about each of the eight names
 * in turn and compares the accepted indexes; other tests cover specs that add refuses and bytes
 * outside UTF-8.
 */
#include "extract/EntrySelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace echorift {
namespace {

struct SelectionCase {
    const char* name;
    // Specs passed to add in order; an empty result from add means the spec was accepted, which
    // every case requires.
    std::vector<std::string> specs;
    std::vector<std::int32_t> chosen; ///< Indexes chosen among the entries below.
};

// Lets gtest print a case by its name instead of dumping its fields.
void PrintTo(const SelectionCase& value, std::ostream* out) {
    *out << value.name;
}

// Entries 1 to 8 of a pack.
const std::vector<std::string> names{"a.wav", "ab.wav", "ド.wav", "ドラム.wav",
                                     "b.txt", "12",     "*ド",    "a*b.wav"};

class ChoosesEntries : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ChoosesEntries, ByIndexRangeOrNamePattern) {
    EntrySelection selection;
    for (const std::string& spec : GetParam().specs)
        ASSERT_EQ(selection.add(spec), "") << spec;
    std::vector<std::int32_t> chosen;
    // Indexes are 1-based, so index i is tested against names[i - 1].
    for (std::int32_t index = 1; index <= static_cast<std::int32_t>(names.size()); ++index)
        if (selection.chooses(index, names[static_cast<std::size_t>(index - 1)]))
            chosen.push_back(index);
    EXPECT_EQ(chosen, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    EntrySelection, ChoosesEntries,
    ::testing::Values(
        SelectionCase{"NothingChosenTakesEverything", {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        SelectionCase{"Index", {"3"}, {3}}, SelectionCase{"LeadingZeros", {"003"}, {3}},
        SelectionCase{"Range", {"2-4"}, {2, 3, 4}},
        SelectionCase{"RangePastTheEnd", {"5-99"}, {5, 6, 7, 8}},
        SelectionCase{"RangePastAnyIndex", {"5-99999999999"}, {5, 6, 7, 8}},
        SelectionCase{"Star", {"*.wav"}, {1, 2, 3, 4, 8}},
        SelectionCase{"QuestionMarkIsOneCharacter", {"?.wav"}, {1, 3}},
        SelectionCase{"JapaneseCharacters", {"ド*"}, {3, 4}},
        SelectionCase{"StarBacktracks", {"*a*.wav"}, {1, 2, 8}},
        SelectionCase{"StarAloneTakesANameThatHoldsAStar", {"*"}, {1, 2, 3, 4, 5, 6, 7, 8}},
        SelectionCase{"StarStaysAWildcardOverAStarInTheName", {"a*"}, {1, 2, 8}},
        SelectionCase{"ExactName", {"b.txt"}, {5}}, SelectionCase{"CaseCounts", {"A.WAV"}, {}},
        SelectionCase{"DigitsAreAnIndexNotAName", {"12"}, {}},
        SelectionCase{"SeveralChoicesAddUp", {"1", "ド*", "6"}, {1, 3, 4, 6}},
        SelectionCase{"DashInAPattern", {"a-*"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntrySelection, RefusesChoicesThatChooseNothingSensible) {
    // Each is refused: empty, zero, a range starting at zero or running backwards, a range missing
    // an end, or a start beyond the int32 range.
    for (const char* spec : {"", "0", "0-3", "9-3", "3-", "-3", "99999999999", "99999999999-3"}) {
        EntrySelection selection;
        EXPECT_NE(selection.add(spec), "") << spec;
        // A refused spec leaves the selection as it was, still taking every entry.
        EXPECT_TRUE(selection.takesEverything()) << spec;
    }
}

TEST(EntrySelection, AByteOutsideUtf8MatchesNoCharacter) {
    EntrySelection selection;
    // The literal is split so the hex escape stops at C3; written as one, \xC3A would be read as a
    // single longer escape.
    ASSERT_EQ(selection.add("\xC3"
                            "A.wav"),
              "");
    // Read loosely, the two bytes would make U+00C1.
    EXPECT_FALSE(selection.chooses(1, "\xC3\x81.wav"));
    // Nor is the stray byte dropped, which would let plain A.wav match.
    EXPECT_FALSE(selection.chooses(1, "A.wav"));
}

} // namespace
} // namespace echorift
