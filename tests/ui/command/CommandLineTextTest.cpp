/*
 * Checks that argumentTextOfCommandLine drops the program's name, quoted or not, and the spaces or
 * tabs after it, keeping the rest as typed, with its quotes and trailing spaces.
 */
#include "ui/command/CommandLineText.h"

#include <gtest/gtest.h>

namespace echorift {
namespace {

TEST(CommandLineText, TheArgumentTextIsEverythingAfterTheProgramsName) {
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift.exe D:\\a.fpk"), u"D:\\a.fpk");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift \"D:\\my packs\\a.fpk\""),
              u"\"D:\\my packs\\a.fpk\"");
    EXPECT_EQ(argumentTextOfCommandLine(u"\"C:\\Program Files\\echorift.exe\"  x y "), u"x y ");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift\tx"), u"x");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift"), u"");
    // An opening quote that never closes takes the whole line as the name, which leaves no
    // argument text.
    EXPECT_EQ(argumentTextOfCommandLine(u"\"C:\\echorift x"), u"");
    EXPECT_EQ(argumentTextOfCommandLine(u"echorift -platform bogus"), u"-platform bogus");
}

} // namespace
} // namespace echorift
