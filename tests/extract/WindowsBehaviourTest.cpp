// What only a real Windows file system shows: names it refuses or rewrites, CP932 names as
// wide-character names, attributes and the share mode of the open pack.
#include "extract/RunMessages.h"
#include "support/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace echorift {
namespace {

using test::PackBuilder;
using test::readFileBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<unsigned char>;

// Each test runs a real extraction through RunFixture and then inspects the output folder with
// native wide-character calls.
class WindowsBehaviourTest : public test::RunFixture {
protected:
    /// The output folder's names exactly as the file system holds them.
    std::vector<std::wstring> wideOutputNames() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((m_out / L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Binary mode keeps the text byte for byte, with no newline translation.
    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(WindowsBehaviourTest, Cp932NamesBecomeTheirWideCharacterNames) {
    PackBuilder pack;
    const Bytes drum = test::riffData(50, 1);
    // The second byte 0x5C equals a backslash in ASCII. These cases check that such a trail byte
    // is not taken as a path separator.
    pack.add("\x83\x68\x83\x89\x83\x80.wav", drum);          // ドラム: katakana
    pack.add("\x95\x5C\x8E\xA6.wav", test::riffData(50, 2)); // 表示: a trail byte 0x5C
    pack.add("\x83\x5C.wav", test::riffData(50, 3));         // ソ: a trail byte 0x5C
    pack.add("\x87\x40\x81\x60.wav", test::riffData(50, 4)); // ①～: CP932, not Shift_JIS
    pack.add("\xB6\xDE.wav", test::riffData(50, 5));         // ｶﾞ: half-width katakana

    EXPECT_EQ(run(pack), RunOutcome::Finished);
    EXPECT_THAT(m_window.errors, IsEmpty());
    // Sorted by UTF-16 code unit: U+2460, then U+30BD, U+30C9, U+8868 and U+FF76.
    EXPECT_THAT(wideOutputNames(),
                ElementsAre(L"\u2460\uFF5E.wav", L"\u30BD.wav", L"\u30C9\u30E9\u30E0.wav",
                            L"\u8868\u793A.wav", L"\uFF76\uFF9E.wav"));
    // The content is read back through the wide name, which shows the output is reachable under
    // its converted name.
    EXPECT_EQ(*readFileBytes(m_out / L"\u30C9\u30E9\u30E0.wav"), test::expectedOutput(drum));
}

TEST_F(WindowsBehaviourTest, NamesWindowsWouldRefuseOrRewriteEndTheRun) {
    // Each would open a device, name a stream or a drive, or lose its trailing dot or space.
    for (const char* name : {"CON.wav", "con", "NUL.txt", "aux", "PRN.wav", "COM1.wav", "LPT9",
                             "drum.", "drum.wav.", "drum ", "C:drum.wav", "drum.wav:tail",
                             "dr?m.wav", "dr*m.wav", "dr<m>.wav", "dr|m.wav", "\"drum\".wav"}) {
        SCOPED_TRACE(name);
        // The recorder is reset on each pass, so ElementsAre sees only this run's error.
        m_window = test::RecordingWindow();
        PackBuilder pack;
        pack.add(name, test::riffData(40));

        EXPECT_EQ(run(pack), RunOutcome::Failed);
        EXPECT_THAT(m_window.errors, ElementsAre(OutputOpenFailedMessage));
        EXPECT_THAT(m_window.errorCodes,
                    ElementsAre(std::error_code(ERROR_INVALID_NAME, std::system_category())));
    }
    // No name produced any file, including the "drum" that "drum." or "drum " would otherwise
    // become.
    EXPECT_THAT(wideOutputNames(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(m_out / "drum"));
}

// Both slashes, a parent step and a leading backslash are tried. The subfolder must stay empty,
// and nothing may land beside the output folder.
TEST_F(WindowsBehaviourTest, PathSeparatorsInANameNeverReachAnotherFolder) {
    std::filesystem::create_directory(m_out / "sub");
    for (const char* name : {"sub\\drum.wav", "sub/drum.wav", "..\\drum.wav", "\\drum.wav"}) {
        SCOPED_TRACE(name);
        m_window = test::RecordingWindow();
        PackBuilder pack;
        pack.add(name, test::riffData(40));

        EXPECT_EQ(run(pack), RunOutcome::Failed);
        EXPECT_THAT(m_window.errors, ElementsAre(OutputOpenFailedMessage));
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_out / "sub"));
    EXPECT_THAT(wideOutputNames(), ElementsAre(L"sub"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "drum.wav"));
}

TEST_F(WindowsBehaviourTest, ThePackIsNeverItsOwnOutput) {
    // The same name, and the same name in other letter case, which Windows takes as the same file.
    for (const char* name : {"sounds.fpk", "SOUNDS.FPK"}) {
        SCOPED_TRACE(name);
        m_window = test::RecordingWindow();
        PackBuilder pack;
        pack.add(name, test::riffData(40));
        const Bytes original = pack.bytes();

        pack.writeTo(m_pack);
        // The output folder is the pack's own folder, so the entry's output path is the pack
        // itself.
        EXPECT_EQ(runOn(m_pack, m_dir.path()), RunOutcome::Failed);
        EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage));
        // The pack still holds the bytes this pass wrote, so the failed run did not replace or
        // truncate it.
        EXPECT_EQ(*readFileBytes(m_pack), original);
    }
}

TEST_F(WindowsBehaviourTest, ReadOnlyAndSystemOutputsStayHiddenOnesAreReplaced) {
    writeText(m_out / "locked.wav", "locked");
    writeText(m_out / "system.wav", "system");
    writeText(m_out / "hidden.wav", "hidden");
    ASSERT_TRUE(SetFileAttributesW((m_out / "locked.wav").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW((m_out / "system.wav").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW((m_out / "hidden.wav").c_str(), FILE_ATTRIBUTE_HIDDEN));

    // Existing read-only and system files block replacement, each with its own system error code.
    for (const char* name : {"locked.wav", "system.wav"}) {
        SCOPED_TRACE(name);
        m_window = test::RecordingWindow();
        PackBuilder pack;
        pack.add(name, test::riffData(40));
        EXPECT_EQ(run(pack), RunOutcome::Failed);
        EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage));
        EXPECT_THAT(
            m_window.errorCodes,
            ElementsAre(std::error_code(std::string(name) == "locked.wav" ? ERROR_ACCESS_DENIED
                                                                          : ERROR_NOT_SUPPORTED,
                                        std::system_category())));
    }
    EXPECT_EQ(*readFileBytes(m_out / "locked.wav"), (Bytes{'l', 'o', 'c', 'k', 'e', 'd'}));
    EXPECT_EQ(*readFileBytes(m_out / "system.wav"), (Bytes{'s', 'y', 's', 't', 'e', 'm'}));

    m_window = test::RecordingWindow();
    PackBuilder pack;
    const Bytes data = test::riffData(40);
    pack.add("hidden.wav", data);
    // The hidden attribute does not block replacement: the output gets the new data.
    EXPECT_EQ(run(pack), RunOutcome::Finished);
    EXPECT_EQ(*readFileBytes(m_out / "hidden.wav"), test::expectedOutput(data));
    // Only the three named files remain, with no temporary left beside them.
    EXPECT_THAT(wideOutputNames(), ElementsAre(L"hidden.wav", L"locked.wav", L"system.wav"));
}

} // namespace
} // namespace echorift
