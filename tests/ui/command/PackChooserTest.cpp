/*
 * Checks where the pack chooser starts: the pack path text as it stands, untrimmed even when all
 * spaces, with the current folder used only for empty text.
 */
#include "ui/command/PackChooser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace echorift {
namespace {

TEST(PackChooser, StartsAtThePackPathAsItStandsOrInTheCurrentFolder) {
    EXPECT_EQ(packChooserFolder(u"", u"/work"), u"/work");
    EXPECT_EQ(packChooserFolder(u"/packs/old.fpk", u"/work"), u"/packs/old.fpk")
        << "a file's path too: the chooser opens its folder";
    EXPECT_EQ(packChooserFolder(u" x ", u"/work"), u" x ") << "not trimmed";
    EXPECT_EQ(packChooserFolder(u"   ", u"/work"), u"   ");
}

// The one-argument form falls back to currentFolder(), the process's working directory.
TEST(PackChooser, TheCurrentFolderIsTheProgramsOwn) {
    EXPECT_EQ(currentFolder(), std::filesystem::current_path().u16string());
    EXPECT_EQ(packChooserFolder(u""), currentFolder());
    EXPECT_EQ(packChooserFolder(u"a.fpk"), u"a.fpk");
}

} // namespace
} // namespace echorift
