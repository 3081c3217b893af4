#include "ui/command/PackCheck.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace echorift {
namespace {

namespace fs = std::filesystem;

/// The code each system gives with a check's value; none when both give none.
struct SystemCode {
    int posix = 0;
    int windows = 0;

    std::error_code code() const {
#ifdef _WIN32
        return windows == 0 ? std::error_code() : std::error_code(windows, std::system_category());
#else
        return posix == 0 ? std::error_code() : std::error_code(posix, std::generic_category());
#endif
    }
};

/// A folder holding a pack, an empty file and a folder; on POSIX also links and a FIFO.
class PackFolder {
public:
    PackFolder() {
        std::ofstream(m_dir / "empty.fpk").close();
        std::ofstream(m_dir / "pack.fpk", std::ios::binary) << "data";
        fs::create_directory(m_dir / "folder");
#ifndef _WIN32
        fs::create_symlink(m_dir / "pack.fpk", m_dir / "link.fpk");
        fs::create_symlink(m_dir / "gone.fpk", m_dir / "dangling.fpk");
        fs::create_symlink(m_dir / "folder", m_dir / "folderlink.fpk");
        ::mkfifo((m_dir / "fifo.fpk").c_str(), 0600);
#endif
    }
    const test::TempDir& dir() const {
        return m_dir;
    }

private:
    test::TempDir m_dir;
};

struct CheckCase {
    const char* name;
    /// The pack path, from the folder's path.
    std::function<std::u16string(const fs::path&)> src;
    PackCheck check;
    SystemCode code;
};

void PrintTo(const CheckCase& value, std::ostream* out) {
    *out << value.name;
}

CheckCase inFolder(const char* name, const char* relative, PackCheck check, SystemCode code = {}) {
    return {name, [relative](const fs::path& dir) { return (dir / relative).u16string(); }, check,
            code};
}

class PackCheckValues : public ::testing::TestWithParam<CheckCase> {};

// Each value with the code it comes with: the system's reason where nothing is found, what
// opening a folder as a pack would give, and no code where the system has nothing to say.
TEST_P(PackCheckValues, ComeWithTheSystemsCode) {
    const PackFolder folder;
    const PackCheckResult result =
        checkPack(GetParam().src(folder.dir().path()), localFileSystem());
    EXPECT_EQ(result.check, GetParam().check);
    EXPECT_EQ(result.error, GetParam().code.code());
}

// Windows' codes: 2 file not found, 3 path not found, 5 access denied, 123 invalid name.
std::vector<CheckCase> checkCases() {
    std::vector<CheckCase> cases = {
        {"EmptyPath", [](const fs::path&) { return std::u16string(); }, PackCheck::NoPath, {}},
        inFolder("Pack", "pack.fpk", PackCheck::Ready),
        inFolder("EmptyFile", "empty.fpk", PackCheck::NoData),
        inFolder("MissingFile", "missing.fpk", PackCheck::Missing, {ENOENT, 2}),
        inFolder("InAMissingFolder", "none/pack.fpk", PackCheck::Missing, {ENOENT, 3}),
        inFolder("BelowAFile", "pack.fpk/pack.fpk", PackCheck::Missing, {ENOTDIR, 3}),
        inFolder("Folder", "folder", PackCheck::Folder, {EISDIR, 5}),
        {"QuotesArePartOfThePath",
         [](const fs::path& dir) { return u'"' + (dir / "pack.fpk").u16string() + u'"'; },
         PackCheck::Missing,
         {ENOENT, 123}},
    };
#ifndef _WIN32
    const std::vector<CheckCase> posixOnly = {
        inFolder("LinkToAPack", "link.fpk", PackCheck::Ready),
        inFolder("LinkToNothing", "dangling.fpk", PackCheck::Missing, {ENOENT, 2}),
        inFolder("LinkToAFolder", "folderlink.fpk", PackCheck::Folder, {EISDIR, 5}),
        // Something that is no file has no size to read; the check opens nothing, so nothing
        // waits.
        inFolder("Fifo", "fifo.fpk", PackCheck::NoData),
        {"Device",
         [](const fs::path&) { return std::u16string(u"/dev/zero"); },
         PackCheck::NoData,
         {}},
    };
    cases.insert(cases.end(), posixOnly.begin(), posixOnly.end());
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PackCheck, PackCheckValues, ::testing::ValuesIn(checkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackCheck, LooksThroughTheFileSystemItIsGiven) {
    const PackFolder folder;
    test::FaultyFileSystem fileSystem;
    fileSystem.failIdentify = 1;
    const PackCheckResult result = checkPack((folder.dir() / "pack.fpk").u16string(), fileSystem);
    EXPECT_EQ(result.check, PackCheck::Missing);
    EXPECT_EQ(result.error, std::make_error_code(std::errc::io_error));
}

TEST(PackCheck, TellsAFolderAsAMissingPack) {
    EXPECT_EQ(packCheckMessage(PackCheck::NoPath), u"ターゲットファイル名を入力してください。");
    EXPECT_EQ(packCheckMessage(PackCheck::Missing), u"ターゲットファイルが見つかりません。");
    EXPECT_EQ(packCheckMessage(PackCheck::Folder), u"ターゲットファイルが見つかりません。");
    EXPECT_EQ(packCheckMessage(PackCheck::NoData), u"ターゲットファイルにはデータがありません。");
}

} // namespace
} // namespace echorift
