#include "ui/command/PackCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace echorift {
namespace {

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
    std::u16string quoted(1, u'"');
    quoted.append((folder / "pack.fpk").u16string()).push_back(u'"');
    EXPECT_EQ(checkPack(quoted), PackCheck::Missing) << "quotes are part of the path";
#ifndef _WIN32
    // Something that is no file has no size to read; the check opens nothing, so nothing waits.
    ASSERT_EQ(::mkfifo((folder / "fifo.fpk").c_str(), 0600), 0);
    EXPECT_EQ(check(folder / "fifo.fpk"), PackCheck::NoData);
    EXPECT_EQ(check("/dev/zero"), PackCheck::NoData);
#endif

    EXPECT_EQ(packCheckMessage(PackCheck::NoPath), u"ターゲットファイル名を入力してください。");
    EXPECT_EQ(packCheckMessage(PackCheck::Missing), u"ターゲットファイルが見つかりません。");
    EXPECT_EQ(packCheckMessage(PackCheck::NoData), u"ターゲットファイルにはデータがありません。");
}

} // namespace
} // namespace echorift
