/*
 * Tests the rule that decides whether an entry name may become an output file name under Posix
 * rules and under Windows rules, and checks that a refused name ends a run before any file is
 * touched. Each table case gives a name, whether each rule set must refuse it, and whether its
 * bytes are valid CP932. The run test builds one-entry packs whose names point outside the output
 * folder, into a subfolder, or hold invalid bytes, then checks that nothing changed.
 */
#include "extract/OutputName.h"
#include "extract/ExtractEntries.h"
#include "extract/RunMessages.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace echorift {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<unsigned char>;

// validCp932 defaults to true; only the NotValidCp932 case sets it to false.
struct NameCase {
    const char* label;
    std::string name;
    bool posixRefuses;
    bool windowsRefuses;
    bool validCp932 = true;
};

// Lets gtest print a case by its label when a test fails.
void PrintTo(const NameCase& value, std::ostream* out) {
    *out << value.label;
}

class OutputNamePolicy : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNamePolicy, RefusesAnythingButOnePlainFileName) {
    const NameCase& name = GetParam();
    // An empty string from outputNameRefusal means the name is accepted, so a non-empty string
    // means it is refused.
    EXPECT_EQ(!outputNameRefusal(name.name, name.validCp932, NameRules::Posix).empty(),
              name.posixRefuses);
    EXPECT_EQ(!outputNameRefusal(name.name, name.validCp932, NameRules::Windows).empty(),
              name.windowsRefuses);
}

// Both rule sets refuse empty and dot-only names, either slash, control characters, DEL and
// invalid CP932. Windows also refuses colons, wildcards, a trailing dot or space, and device
// names, even with extensions. COM and LPT count as devices only with one digit: COM10 and LPT are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNamePolicy,
    ::testing::Values(
        NameCase{"Plain", "voice.wav", false, false},
        NameCase{"Japanese", "音声ソ.wav", false, false},
        NameCase{"SixteenBytes", "abcdefghijkl.wav", false, false},
        NameCase{"LeadingDotAndSpace", " .hidden", false, false},
        NameCase{"WordsContainingDeviceNames", "CONSOLE.wav", false, false},
        NameCase{"ComWithTwoDigits", "COM10.wav", false, false},
        NameCase{"LptWithoutDigit", "LPT.wav", false, false},
        NameCase{"NullIsNotNul", "NULL", false, false}, NameCase{"Empty", "", true, true},
        NameCase{"Dot", ".", true, true}, NameCase{"DotDot", "..", true, true},
        NameCase{"Slash", "a/b.wav", true, true}, NameCase{"LeadingSlash", "/etc", true, true},
        NameCase{"TrailingSlash", "a/", true, true}, NameCase{"Backslash", "..\\b.wav", true, true},
        NameCase{"NulInside", std::string("a\0b.wav", 7), true, true},
        NameCase{"Tab", "a\tb.wav", true, true}, NameCase{"UnitSeparator", "a\x1F.wav", true, true},
        NameCase{"Delete", "a\x7F.wav", true, true},
        NameCase{"NotValidCp932", "\xEF\xBF\xBD.wav", true, true, false},
        NameCase{"Drive", "c:x.wav", false, true}, NameCase{"Stream", "x.wav:s", false, true},
        NameCase{"Wildcard", "*.wav", false, true}, NameCase{"TrailingDot", "x.", false, true},
        NameCase{"OnlyDots", "...", false, true}, NameCase{"TrailingSpace", "x.wav ", false, true},
        NameCase{"Con", "CON", false, true}, NameCase{"PrnLowerCase", "prn", false, true},
        NameCase{"AuxWithExtension", "Aux.wav", false, true},
        NameCase{"NulWithTwoExtensions", "nul.tar.gz", false, true},
        NameCase{"Com0", "COM0", false, true},
        NameCase{"Com9WithExtension", "com9.wav", false, true},
        NameCase{"Lpt1", "LPT1", false, true},
        NameCase{"Lpt0WithExtension", "lpt0.txt", false, true},
        NameCase{"DeviceBeforeSpaceAndExtension", "CON .wav", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// A refused name ends the run before anything is created, replaced or deleted, also where the
// name points at a file that exists; the entry line shows invalid bytes as U+FFFD.
TEST(OutputNameRun, RefusedNamesTouchNothingTheyPointAt) {
    test::TempDir dir;
    const std::filesystem::path out = dir / "out";
    std::filesystem::create_directories(out / "sub");
    std::ofstream(dir / "keep.wav") << "keep";
    std::ofstream(out / "sub" / "keep.wav") << "keep";
    const Bytes keep{'k', 'e', 'e', 'p'};

    // Each pair holds the name written into the pack and the text the entry line must show. The
    // byte 0x81 alone is not valid CP932, so it is shown as U+FFFD in UTF-8.
    const std::vector<std::pair<std::string, std::string>> names{{"../keep.wav", "../keep.wav"},
                                                                 {"sub/keep.wav", "sub/keep.wav"},
                                                                 {"..", ".."},
                                                                 {"\x81.wav", "\xEF\xBF\xBD.wav"}};
    for (const auto& [name, shown] : names) {
        SCOPED_TRACE(shown);
        test::PackBuilder pack;
        pack.add(name, test::riffData(40));
        pack.writeTo(dir / "sounds.fpk");
        test::RecordingWindow window;

        EXPECT_EQ(ExtractEntries({utf8FromPath(dir / "sounds.fpk"), utf8FromPath(out), 0}, window),
                  RunOutcome::Failed);
        // The entry line is written before the refusal, so the window shows exactly one line.
        EXPECT_THAT(window.lines, ElementsAre("1... " + shown));
        EXPECT_THAT(window.errors, ElementsAre(OutputOpenFailedMessage));
        EXPECT_EQ(test::readFileBytes(dir / "keep.wav"), keep);
        EXPECT_EQ(test::readFileBytes(out / "sub" / "keep.wav"), keep);
        // Only "sub" may remain in the output folder: no temporary or output was created.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

} // namespace
} // namespace echorift
