/*
 * Tests three helpers. The first maps full-width digits to ASCII before the skip count is read.
 * The second chooses the default output folder from where the program sits. The third decides
 * which folder a run can open. Places are passed in as plain values and the existence check as a
 * callback, so most cases never touch the disk; only the last test asks the real file system.
 */
#include "platform/FileSystem.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "ui/command/DefaultOutputFolder.h"
#include "ui/command/FieldText.h"
#include "ui/command/FolderToOpen.h"
#include "ui/command/FullWidthDigits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace echorift {
namespace {

TEST(FullWidthDigits, BecomeAsciiDigitsAndNothingElseChanges) {
    EXPECT_EQ(withAsciiDigits(u"０１２３４５６７８９"), u"0123456789");
    EXPECT_EQ(withAsciiDigits(u"１2３"), u"123");
    // Full-width signs, points and letters are no digits; the field's filter sees them as now.
    EXPECT_EQ(withAsciiDigits(u"－．ａ／："), u"－．ａ／：");
    EXPECT_EQ(withAsciiDigits(u""), u"");
}

// -３.５ becomes -3.5, which rounds half to even to -4, the same as typed ASCII.
TEST(FullWidthDigits, TypedCountConvertsLikeAsciiOne) {
    EXPECT_EQ(skipCountFromText(withAsciiDigits(u"１２")), std::optional<std::int16_t>(12));
    EXPECT_EQ(skipCountFromText(withAsciiDigits(u"-３.５")), std::optional<std::int16_t>(-4));
}

struct PlacesCase {
    const char* name;
    OutputFolderPlaces places;
    std::u16string offered;
};

void PrintTo(const PlacesCase& value, std::ostream* out) {
    *out << value.name;
}

// The fields are the program folder, whether it is writable, the install roots, the music folder,
// home, the separator and a flag. Here /usr is the only root, the separator is '/', and the flag
// is off.
OutputFolderPlaces onLinux(std::u16string program, bool writable, std::u16string music,
                           std::u16string home) {
    return {std::move(program), writable, {u"/usr"}, std::move(music),
            std::move(home),    u'/',     false};
}

// The program folder is writable, and there are two install roots: one per user and one with a
// trailing separator. Home is fixed, the separator is a backslash, and the flag is on, as the
// other-case Program Files case relies on.
OutputFolderPlaces onWindows(std::u16string program, std::u16string music) {
    return {std::move(program),
            true,
            {u"C:\\Users\\ゆき\\AppData\\Local\\Programs", u"C:\\Program Files\\"},
            std::move(music),
            u"C:\\Users\\ゆき",
            u'\\',
            true};
}

class DefaultOutputFolder : public ::testing::TestWithParam<PlacesCase> {};

// A program under an install root offers an Echorift subfolder of music, or of home when music is
// empty. Anywhere else it offers its own folder if writable, otherwise home, and its own folder
// again when home is empty.
TEST_P(DefaultOutputFolder, IsTheMusicFolderForAnInstalledProgramAndTheOwnFolderOtherwise) {
    EXPECT_EQ(defaultOutputFolder(GetParam().places), GetParam().offered);
}

// NotUsrButAFolderNamedLikeIt shows that a root must match whole folder names: /usr2/bin begins
// with the text /usr but lies outside it, so the writable own folder is offered.
INSTANTIATE_TEST_SUITE_P(
    Command, DefaultOutputFolder,
    ::testing::Values(
        PlacesCase{"UnpackedCopy",
                   onLinux(u"/home/yuki/echorift", true, u"/home/yuki/音楽", u"/home/yuki"),
                   u"/home/yuki/echorift"},
        PlacesCase{"UnpackedCopyThatCannotWrite",
                   onLinux(u"/opt/echorift", false, u"/home/yuki/Music", u"/home/yuki"),
                   u"/home/yuki"},
        PlacesCase{"UnpackedWithoutHome", onLinux(u"/opt/echorift", false, u"", u""),
                   u"/opt/echorift"},
        PlacesCase{"DebAsUser", onLinux(u"/usr/bin", false, u"/home/yuki/音楽", u"/home/yuki"),
                   u"/home/yuki/音楽/Echorift"},
        PlacesCase{"DebAsRootWithoutMusic", onLinux(u"/usr/bin", true, u"", u"/root"),
                   u"/root/Echorift"},
        PlacesCase{"NotUsrButAFolderNamedLikeIt",
                   onLinux(u"/usr2/bin", true, u"/home/yuki/Music", u"/home/yuki"), u"/usr2/bin"},
        PlacesCase{"MsiPerUser",
                   onWindows(u"C:\\Users\\ゆき\\AppData\\Local\\Programs\\Echorift",
                             u"C:\\Users\\ゆき\\Music"),
                   u"C:\\Users\\ゆき\\Music\\Echorift"},
        PlacesCase{"ProgramFilesInAnotherCase", onWindows(u"c:\\PROGRAM FILES\\Echorift", u""),
                   u"C:\\Users\\ゆき\\Echorift"},
        PlacesCase{"UnzippedOnTheDesktop",
                   onWindows(u"C:\\Users\\ゆき\\Desktop\\echorift", u"C:\\Users\\ゆき\\Music"),
                   u"C:\\Users\\ゆき\\Desktop\\echorift"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenCase {
    const char* name;
    std::u16string text;
    SeparatorRules rules;
    std::u16string asked;
};

void PrintTo(const OpenCase& value, std::ostream* out) {
    *out << value.name;
}

class FolderToOpenCase : public ::testing::TestWithParam<OpenCase> {};

// The exists callback records what it was asked, so the folder that was checked must be the same
// text that is returned.
TEST_P(FolderToOpenCase, IsTheRunsFolderAsTheShellWantsIt) {
    const OpenCase& c = GetParam();
    std::u16string seen;
    const auto exists = [&](const std::u16string& folder) {
        seen = folder;
        return true;
    };
    // The home folder passed here is what blank text falls back to.
    EXPECT_EQ(folderToOpen(c.text, u"/home/yuki", exists, c.rules), c.asked);
    EXPECT_EQ(seen, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    OutputFolder, FolderToOpenCase,
    ::testing::Values(
        OpenCase{"Typed", u" /home/yuki/out/ ", SeparatorRules::Posix, u"/home/yuki/out"},
        OpenCase{"EmptyIsTheDefault", u"  ", SeparatorRules::Posix, u"/home/yuki"},
        OpenCase{"PosixRoot", u"/", SeparatorRules::Posix, u"/"},
        OpenCase{"WindowsDrive", u"D:\\", SeparatorRules::Windows, u"D:\\"},
        OpenCase{"WindowsFolder", u"D:\\音声\\", SeparatorRules::Windows, u"D:\\音声"}),
    [](const auto& info) { return std::string(info.param.name); });

// When the callback reports the folder missing, the result is nullopt rather than a path.
TEST(FolderToOpen, NothingWhileTheFolderIsMissing) {
    const std::set<std::u16string> existing{u"/home/yuki/out"};
    const auto exists = [&](const std::u16string& folder) { return existing.count(folder) > 0; };
    EXPECT_EQ(folderToOpen(u"/home/yuki/new", u"/home/yuki", exists), std::nullopt);
    EXPECT_EQ(folderToOpen(u"/home/yuki/out", u"/home/yuki", exists),
              std::optional<std::u16string>(u"/home/yuki/out"));
}

// With the real file system, a plain file at the path counts as no folder, and so does a path that
// does not exist.
TEST(FolderToOpen, AsksTheFileSystemForAFolder) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "out");
    test::writeBytes(dir / "file", "not a folder");
    const std::u16string home = dir.path().u16string();
    EXPECT_EQ(folderToOpen((dir / "out").u16string(), home, localFileSystem()),
              std::optional<std::u16string>((dir / "out").u16string()));
    EXPECT_EQ(folderToOpen((dir / "file").u16string(), home, localFileSystem()), std::nullopt);
    EXPECT_EQ(folderToOpen((dir / "none").u16string(), home, localFileSystem()), std::nullopt);
}

} // namespace
} // namespace echorift
