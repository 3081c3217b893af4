// The Windows side of the platform layer against the real Windows API.
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace echorift {
namespace {

using test::readText;
using test::writeBytes;

// Each test gets a fresh temporary folder holding sounds.fpk with the ten bytes "pack bytes", and
// works on it through the real local file system. temporaries() lets a test check that no output
// temporary was left in that folder.
class WindowsFileSystemTest : public ::testing::Test {
protected:
    // The body runs after every member is initialised, so m_dir already exists when the pack is
    // written into it.
    WindowsFileSystemTest() { writeBytes(m_pack, "pack bytes"); }

    /// A finished output, ready to be placed.
    std::unique_ptr<OutputFile> outputWith(const std::string& text) {
        // The output is made in the test folder itself, where the tests then place it.
        std::unique_ptr<OutputFile> file = m_files.createOutput(m_dir.path()).file;
        // The file && guard keeps a failed createOutput from being dereferenced; write must take
        // every byte, so a short write also fails the expectation.
        EXPECT_TRUE(file && file->write(text.data(), text.size()) == text.size());
        return file;
    }

    /// Names in the folder that hold temporaries.
    std::vector<std::filesystem::path> temporaries() const {
        // Output temporaries are told apart by the .echorift- name prefix, which none of the
        // tests' own files carry; entries come in whatever order the directory iterator gives.
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            if (entry.path().filename().wstring().starts_with(L".echorift-"))
                found.push_back(entry.path());
        return found;
    }

    // Members are built in declaration order and m_pack is computed from m_dir, so m_dir must stay
    // declared before m_pack.
    FileSystem& m_files = localFileSystem();
    test::TempDir m_dir;
    std::filesystem::path m_pack = m_dir / "sounds.fpk";
};

TEST_F(WindowsFileSystemTest, OpenPackCanBeReadByOthersButNotReplacedOrDeleted) {
    std::unique_ptr<InputFile> pack = m_files.openForReading(m_pack).file;
    ASSERT_TRUE(pack);
    EXPECT_TRUE(m_files.openForReading(m_pack).file) << "a second reader is welcome";

    // Made before the checks, so the same replacement can be tried while the pack is open and
    // again after it is closed.
    const std::unique_ptr<OutputFile> replacement = outputWith("other");
    EXPECT_EQ(replacement->placeNew(m_pack), Placement::NameTaken);
    // inspect gives the current facts about the pack, which placeOver takes as what it expects to
    // replace; it still fails while the pack is held open.
    EXPECT_FALSE(replacement->placeOver(m_pack, m_files.inspect(m_pack)));
    EXPECT_FALSE(DeleteFileW(m_pack.c_str()));
    // Append mode would not truncate, yet the open fails too: the reader's handle refuses writers,
    // not only replacement.
    EXPECT_FALSE(std::ofstream(m_pack, std::ios::binary | std::ios::app).is_open());
    char start[4];
    // Seeking to 5 in "pack bytes" lands on the b, so four bytes read "byte"; the reader still
    // works after the refused attempts.
    EXPECT_TRUE(pack->seek(5) && pack->readExact(start, 4));
    EXPECT_EQ(std::string(start, 4), "byte");

    // Closing the only handle lifts the sharing limits it set.
    pack.reset();
    EXPECT_EQ(readText(m_pack), "pack bytes");
    EXPECT_TRUE(replacement->placeOver(m_pack, m_files.inspect(m_pack)))
        << "closed, it can be replaced";
    EXPECT_EQ(readText(m_pack), "other");
    // Neither the refused attempts nor the final placing leave a temporary behind.
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(WindowsFileSystemTest, PlacingTakesAFreeNameOrReplacesEvenALongerFile) {
    const std::unique_ptr<OutputFile> fresh = outputWith("fresh");
    // A free name takes the output as it is.
    EXPECT_EQ(fresh->placeNew(m_dir / "new.wav"), Placement::Placed);
    EXPECT_EQ(readText(m_dir / "new.wav"), "fresh");

    writeBytes(m_dir / "out.wav", std::string(5000, 'x'));
    const std::unique_ptr<OutputFile> replacement = outputWith("new");
    // placeNew never replaces, so the 5000 bytes stay untouched.
    EXPECT_EQ(replacement->placeNew(m_dir / "out.wav"), Placement::NameTaken);
    EXPECT_EQ(readText(m_dir / "out.wav"), std::string(5000, 'x'));
    EXPECT_TRUE(replacement->placeOver(m_dir / "out.wav", m_files.inspect(m_dir / "out.wav")));
    // Exactly "new" afterwards, so the longer file was replaced whole; writing over its start
    // would have left 4997 of its x's.
    EXPECT_EQ(readText(m_dir / "out.wav"), "new");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(WindowsFileSystemTest, TemporariesAreFreshNamesInTheFolderUntilDiscarded) {
    const std::unique_ptr<OutputFile> first = m_files.createOutput(m_dir.path()).file;
    const std::unique_ptr<OutputFile> second = m_files.createOutput(m_dir.path()).file;
    ASSERT_TRUE(first && second);
    // Two calls in one folder give two distinct names, both present until discarded.
    ASSERT_EQ(temporaries().size(), 2u);
    // A new temporary starts empty; only the first one listed is checked.
    EXPECT_EQ(std::filesystem::file_size(temporaries().front()), 0u);
    EXPECT_TRUE(first->discard() && second->discard());
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(WindowsFileSystemTest, InspectTellsWhatLiesAtAPath) {
    // Writes one byte, then sets exactly the given attribute, replacing whatever attributes the
    // file had.
    const auto fileWith = [&](const char* name, DWORD attributes) {
        writeBytes(m_dir / name, "x");
        EXPECT_TRUE(SetFileAttributesW((m_dir / name).c_str(), attributes));
        return m_dir / name;
    };
    std::filesystem::create_directory(m_dir / "folder");

    EXPECT_EQ(m_files.inspect(m_dir / "none.wav").kind, PathKind::Missing);
    // A missing parent folder also gives Missing rather than another kind.
    EXPECT_EQ(m_files.inspect(m_dir / "none" / "x.wav").kind, PathKind::Missing);
    EXPECT_EQ(m_files.inspect(m_pack).kind, PathKind::RegularFile);
    // Names match without regard to case, so the upper-case spelling finds the pack.
    EXPECT_EQ(m_files.inspect(m_dir / "SOUNDS.FPK").kind, PathKind::RegularFile);
    EXPECT_EQ(m_files.inspect(m_dir / "folder").kind, PathKind::Directory);
    EXPECT_EQ(m_files.inspect(fileWith("locked", FILE_ATTRIBUTE_READONLY)).kind,
              PathKind::ReadOnlyFile);
    // Hidden alone leaves the kind unchanged, while the system attribute makes it Other.
    EXPECT_EQ(m_files.inspect(fileWith("hidden", FILE_ATTRIBUTE_HIDDEN)).kind,
              PathKind::RegularFile);
    EXPECT_EQ(m_files.inspect(fileWith("system", FILE_ATTRIBUTE_SYSTEM)).kind, PathKind::Other);
}

TEST_F(WindowsFileSystemTest, SymbolicLinkIsALinkAndLeadsToItsTarget) {
    const std::filesystem::path link = m_dir / "link.fpk";
    // Without developer mode Windows refuses; Wine says yes but makes nothing.
    if (!CreateSymbolicLinkW(link.c_str(), m_pack.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system makes no symbolic links";

    // inspect reports the link itself, yet its identity is that of the file it leads to.
    EXPECT_EQ(m_files.inspect(link).kind, PathKind::Link);
    EXPECT_EQ(m_files.inspect(link).identity, m_files.inspect(m_pack).identity);
    // Removing the link leaves the target's bytes in place.
    EXPECT_TRUE(DeleteFileW(link.c_str()));
    EXPECT_EQ(readText(m_pack), "pack bytes");
}

TEST_F(WindowsFileSystemTest, SameIdentityWhateverThePathSpelling) {
    // The folder exists so that the path going into it and back out through .. passes through a
    // real folder.
    std::filesystem::create_directory(m_dir / "folder");
    // Same bytes as the pack, so a differing identity below cannot come from the content.
    writeBytes(m_dir / "other.fpk", "pack bytes");
    const std::unique_ptr<InputFile> open = m_files.openForReading(m_pack).file;
    ASSERT_TRUE(open);
    // Taken from an open handle, to compare with the identities found from paths.
    const std::optional<FileIdentity> packIdentity = open->identity();
    ASSERT_TRUE(packIdentity);

    EXPECT_EQ(m_files.inspect(m_pack).identity, packIdentity);
    EXPECT_EQ(m_files.inspect(m_dir / "SOUNDS.FPK").identity, packIdentity) << "also while open";
    EXPECT_EQ(m_files.inspect(m_dir / "folder" / ".." / "sounds.fpk").identity, packIdentity);
    EXPECT_NE(m_files.inspect(m_dir / "other.fpk").identity, packIdentity);
    // Nothing at the path gives no identity at all.
    EXPECT_EQ(m_files.inspect(m_dir / "none.fpk").identity, std::nullopt);
}

TEST_F(WindowsFileSystemTest, OnlyRegularFilesOpenForReading) {
    std::filesystem::create_directory(m_dir / "folder");

    // Directories, missing files and the device names NUL and CON all yield no file; CON is given
    // with the test folder in front and is still refused.
    EXPECT_FALSE(m_files.openForReading(m_dir / "folder").file);
    EXPECT_FALSE(m_files.openForReading(m_dir / "none.fpk").file);
    EXPECT_FALSE(m_files.openForReading(L"NUL").file);
    EXPECT_FALSE(m_files.openForReading(m_dir / "CON").file);

    // A pipe with a server waiting opens at once, and is turned away as no file on a disk.
    const std::wstring pipeName =
        L"\\\\.\\pipe\\echorift-test-" + std::to_wstring(GetCurrentProcessId());
    // The process id in the name keeps test processes running at the same time from meeting on one
    // pipe.
    const HANDLE server = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                                           1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(m_files.openForReading(pipeName).file);
    // Closing the only server handle ends the pipe.
    CloseHandle(server);
}

// One decoding example: the bytes fed to decodeCp932, the UTF-8 expected back, and whether every
// byte is expected to decode.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string utf8;
    bool valid;
};

// gtest calls this to show a parameter, so failures and test listings show the case's name instead
// of its raw bytes.
void PrintTo(const DecodeCase& value, std::ostream* out) {
    *out << value.name;
}

class DecodesThroughTheSystem : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodesThroughTheSystem, GivesUtf8AndTellsWhetherEveryByteWasValid) {
    const DecodedText decoded = decodeCp932(GetParam().bytes);
    EXPECT_EQ(decoded.utf8, GetParam().utf8);
    EXPECT_EQ(decoded.valid, GetParam().valid);
}

// Each instance is named after its case by the last lambda, so names must stay unique and fit
// gtest's naming. NulInside builds its strings with an explicit length of 3 so the zero byte is
// kept. In the invalid cases one three-byte sequence stands in for a lead byte with no valid pair,
// and decoding resumes at the next byte: \x85\x40a gives that sequence, then @a.
INSTANTIATE_TEST_SUITE_P(
    Cp932, DecodesThroughTheSystem,
    ::testing::Values(DecodeCase{"Empty", "", "", true},
                      DecodeCase{"Ascii", "drum01.wav", "drum01.wav", true},
                      DecodeCase{"Katakana", "\x83\x68\x83\x89\x83\x80", "ドラム", true},
                      DecodeCase{"TrailByte5C", "\x95\x5C\x8E\xA6\x83\x5C", "表示ソ", true},
                      DecodeCase{"HalfWidthKatakana", "\xB6\xDE", "ｶﾞ", true},
                      DecodeCase{"NecSpecialCharacters", "\x87\x40\x87\x54", "①Ⅰ", true},
                      DecodeCase{"WaveDashIsFullWidthTilde", "\x81\x60", "～", true},
                      DecodeCase{"IbmExtension", "\xFA\x40", "ⅰ", true},
                      DecodeCase{"NulInside", std::string("a\0b", 3), std::string("a\0b", 3), true},
                      DecodeCase{"LeadByteAtTheEnd", "ab\x83", "ab\xEF\xBF\xBD", false},
                      DecodeCase{"LeadByteBeforeAnInvalidTrail", "\x83\x20z", "\xEF\xBF\xBD z",
                                 false},
                      DecodeCase{"UnusedLeadByteRange",
                                 "\x85\x40"
                                 "a",
                                 "\xEF\xBF\xBD@a", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift
