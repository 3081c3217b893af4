/*
 * Checks normaliseOutputFolder, which turns a run's output-folder text into the folder path under
 * Windows or POSIX separator rules. Each case gives the typed text, the program's own folder, the
 * rules and the expected result. The table shows trimming first, the own folder taking over for
 * blank text, and at most one trailing separator removed.
 */
#include "ui/command/OutputFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace echorift {
namespace {

// Turns a case name into the std::string gtest's name generator needs.
std::string nameOf(const char* name) {
    return name;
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

// Short names keep each case on one line.
constexpr auto Win = SeparatorRules::Windows;
constexpr auto Posix = SeparatorRules::Posix;

// On Windows only a backslash counts as a separator and on POSIX only a slash; just one is
// dropped, so "D:\\out\\\\" gives "D:\\out\\", a root "/" gives the empty string, and an own
// folder "D:\\" is cut to "D:" too.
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

} // namespace
} // namespace echorift
