/*
 * Runs the tool's replace command on a fresh copy of the sample pack, whose entries the fixture
 * has already extracted into out/. It checks what the command prints, the pack it writes and the
 * files it leaves. The tests cover putting the extracted folder back unchanged, replacing by
 * folder and by --put, a refused overwrite, overlapping entries, and adding, removing and renaming
 * by the pack's old indexes. ReplaceStatus then runs a table of bad arguments and failing files,
 * each of which must leave the pack as it was and write no new file.
 */
#include "CliProcess.h"
#include "platform/FileSystem.h"
#include "platform/SystemReason.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

using test::writeBytes;

/// The sample pack copied into a fresh folder, and its entries extracted into out/.
class ReplaceCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from its own copy, so in-place runs never touch the file that
        // ECHORIFT_SAMPLE_PACK names.
        fs::copy_file(ECHORIFT_SAMPLE_PACK, m_pack);
        fs::create_directory(m_out);
        // Extracting first yields the files that --from out later puts back.
        ASSERT_EQ(runCli({"extract", m_pack.string(), "-o", m_out.string()}, m_dir.path()).status,
                  0);
    }

    TempDir m_dir;
    // These paths are built from m_dir, so they must stay declared after it.
    fs::path m_pack = m_dir / "sample.fpk";
    fs::path m_out = m_dir / "out";
    fs::path m_new = m_dir / "new.fpk";
};

TEST_F(ReplaceCommand, TheExtractedFolderPutBackGivesTheSamePack) {
    const CliResult result = runCli(
        {"replace", m_pack.string(), "--from", m_out.string(), "-o", "new.fpk"}, m_dir.path());

    EXPECT_EQ(result.status, 0) << result.err;
    // Every entry is reported unchanged because its file is byte for byte what extract wrote.
    EXPECT_EQ(result.out, "unchanged 1 ド.wav: " + (m_out / "ド.wav").string() +
                              " is what extract wrote\n"
                              "unchanged 2 レ.wav: " +
                              (m_out / "レ.wav").string() +
                              " is what extract wrote\n"
                              "unchanged 3 ミの音.wav: " +
                              (m_out / "ミの音.wav").string() +
                              " is what extract wrote\n"
                              "wrote new.fpk: 154723 bytes\n");
    // Byte equality with the original shows that an untouched folder rebuilds the same pack,
    // directory included.
    EXPECT_EQ(readFileBytes(m_new), readFileBytes(m_pack));
}

TEST_F(ReplaceCommand, TellsWhatItReplacedAndIgnoredWithFormatsAndWarnings) {
    // Gives entry 2 a stereo 44100Hz file, so the format warning is due.
    writeBytes(m_out / "レ.wav", riffOf({formatChunk(1, 2, 44100, 16), dataChunk(1000, 1000)}));
    // A file that matches no entry name is reported and skipped.
    writeBytes(m_out / "notes.txt", Bytes{'n'});
    writeBytes(m_dir / "put.wav", riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)}));

    // For entry 1, --put wins over the folder's unchanged out/ド.wav, and --in-place writes over
    // sample.fpk.
    const CliResult result =
        runCli({"replace", m_pack.string(), "--from", "out", "--put", "1=put.wav", "--in-place"},
               m_dir.path());

    EXPECT_EQ(result.status, 0) << result.err;
    // 54 bytes is a 12-byte RIFF header, a 24-byte format chunk and an 8-byte data header with 10
    // bytes of data; 1044 carries 1000. The pack drops two 44144-byte entries from 154723 and
    // gains 54 + 1044, which gives 67533.
    EXPECT_EQ(result.out,
              "ignored notes.txt: matches no entry\n"
              "replaced 1 ド.wav with put.wav: 44144 -> 54 bytes, PCM 22050Hz 16bit 1ch -> PCM "
              "22050Hz 16bit 1ch\n"
              "replaced 2 レ.wav with out/レ.wav: 44144 -> 1044 bytes, PCM 22050Hz 16bit 1ch -> "
              "PCM 44100Hz 16bit 2ch\n"
              "  warning: format differs: entry PCM 22050Hz 16bit 1ch, file PCM 44100Hz 16bit "
              "2ch\n"
              "unchanged 3 ミの音.wav: out/ミの音.wav is what extract wrote\n"
              "wrote " +
                  m_pack.string() + ": 67533 bytes\n");
    const CliResult listed = runCli({"list", m_pack.string()}, m_dir.path());
    // Finding this one row shows entry 2 listed with its new size and format.
    EXPECT_NE(listed.out.find("    2         154        1044  yes         PCM 44100Hz 16bit 2ch"),
              std::string::npos)
        << listed.out;
}

TEST_F(ReplaceCommand, AFailureNamesItsFileAndTheSystemsReason) {
    writeBytes(m_dir / "good.wav", riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)}));
    writeBytes(m_new, Bytes{'o', 'l', 'd'});
    // Only read permission is left, so the command must refuse before it writes.
    fs::permissions(m_new, fs::perms::owner_read);

    const CliResult result =
        runCli({"replace", "sample.fpk", "--put", "1=good.wav", "-o", "new.fpk"}, m_dir.path());

    EXPECT_EQ(result.status, 1);
    // reasonText supplies the system's own wording, so the expected text matches on each platform.
    EXPECT_EQ(result.err, "echorift-cli: new.fpk: read-only, so it is not replaced (" +
                              reasonText(refusalError(Refusal::ReadOnly)) + ")\n");
    // The refused file keeps its old three bytes.
    EXPECT_EQ(readFileBytes(m_new), (Bytes{'o', 'l', 'd'}));
}

TEST_F(ReplaceCommand, EntriesThatOverlapAreNamedWithThePack) {
    writeBytes(m_dir / "good.wav", riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)}));
    PackBuilder pack;
    pack.add("a.wav", riffOf({formatChunk(1, 1, 22050, 16), dataChunk(100, 100)}));
    // a.wav lies right after the 52-byte two-record directory (4 + 2 * 24). So b.wav's record at
    // 52 + 8 starts eight bytes into a.wav's data, and the two ranges share bytes without being
    // equal.
    pack.addRecord("b.wav", 52 + 8, 100);
    pack.writeTo(m_dir / "overlap.fpk");

    // --dry-run still reports the overlap, so the check comes before anything would be written.
    const CliResult result = runCli(
        {"replace", "overlap.fpk", "--put", "1=good.wav", "--put", "2=good.wav", "--dry-run"},
        m_dir.path());

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "echorift-cli: overlap.fpk: entries 1 and 2 overlap in part, so neither "
                          "can be replaced\n");
}

TEST_F(ReplaceCommand, AddsRemovesAndRenamesByTheOldIndexesAndTellsEach) {
    const Bytes added = riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)});
    // A file whose own name contains an = sign.
    writeBytes(m_dir / "a=b.wav", added);

    const CliResult result =
        runCli({"replace", "sample.fpk", "--remove", "2", "--rename", "3=ミ.wav", "--add",
                "a=b.wav=", "--add", "out/ド.wav=ド2.wav", "-o", "new.fpk"},
               m_dir.path());

    EXPECT_EQ(result.status, 0) << result.err;
    // Reports come as renamed, removed, added, not in argument order, where --remove came first.
    EXPECT_EQ(result.out, "renamed 3 ミの音.wav -> ミ.wav\n"
                          "removed 2 レ.wav: 44144 bytes\n"
                          "added 4 a=b.wav from a=b.wav: 54 bytes, PCM 22050Hz 16bit 1ch\n"
                          "added 5 ド2.wav from out/ド.wav: 44144 bytes, PCM 22050Hz 16bit 1ch\n"
                          "wrote new.fpk: 154802 bytes\n");
    fs::create_directory(m_dir / "again");
    ASSERT_EQ(runCli({"extract", "new.fpk", "-o", "again"}, m_dir.path()).status, 0);
    EXPECT_EQ(fileNamesIn(m_dir / "again"),
              (std::set<std::string>{"ド.wav", "ミ.wav", "a=b.wav", "ド2.wav"}));
    // Renaming keeps the data: ミ.wav holds what ミの音.wav held.
    EXPECT_EQ(readFileBytes(m_dir / "again" / "ミ.wav"), readFileBytes(m_out / "ミの音.wav"));
    EXPECT_EQ(readFileBytes(m_dir / "again" / "ド2.wav"), readFileBytes(m_out / "ド.wav"));
    // The added file is compared through expectedOutput, which is how extract gives it back.
    EXPECT_EQ(readFileBytes(m_dir / "again" / "a=b.wav"), expectedOutput(added));
}

struct StatusCase {
    const char* name;
    std::vector<std::string> arguments; ///< After "replace sample.fpk".
    int status;
    // Searched anywhere in standard error; the empty piece in DryRun matches any output.
    const char* err; ///< A piece of standard error.
};

void PrintTo(const StatusCase& value, std::ostream* out) {
    *out << value.name;
}

class ReplaceStatus : public ReplaceCommand, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReplaceStatus, ExitsWithItAndWritesNothing) {
    writeBytes(m_dir / "text.wav", taggedData("TEXT", 40));
    // A text file with a .wav name and an empty file, for the NotRiff, AddedNotRiff and Empty
    // cases.
    writeBytes(m_dir / "empty.wav", Bytes{});
    writeBytes(m_dir / "good.wav", riffOf({formatChunk(1, 1, 22050, 16), dataChunk(10, 10)}));
    // Kept so the test can show afterwards that the pack's bytes are untouched.
    const Bytes pack = readFileBytes(m_pack).value();
    std::vector<std::string> arguments{"replace", "sample.fpk"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());

    const CliResult result = runCli(arguments, m_dir.path());

    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_NE(result.err.find(GetParam().err), std::string::npos) << result.err;
    // Neither a new.fpk nor a changed sample.fpk may result, dry run included.
    EXPECT_FALSE(fs::exists(m_new));
    EXPECT_EQ(readFileBytes(m_pack), pack);
}

// Status 2 marks argument errors and status 1 failures found in files or the pack. Indexes count
// from 1, so 0=good.wav is refused just like a missing index. RenameTooLong's name has nine
// characters of two bytes each plus ".wav": 22 bytes against the limit of 16. DryRun combines a
// put, an add and a removal and must still write nothing.
INSTANTIATE_TEST_SUITE_P(
    Replace, ReplaceStatus,
    ::testing::Values(
        StatusCase{"NeitherOutputNorInPlace", {"--put", "1=good.wav"}, 2, "give -o NEW.fpk"},
        StatusCase{"BothOutputAndInPlace",
                   {"--put", "1=good.wav", "-o", "new.fpk", "--in-place"},
                   2,
                   "excludes"},
        StatusCase{"NothingToChange", {"-o", "new.fpk"}, 2, "give --from FOLDER, --put N=FILE"},
        StatusCase{"PutWithoutIndex", {"--put", "good.wav", "-o", "new.fpk"}, 2, "N=FILE"},
        StatusCase{"PutIndexZero", {"--put", "0=good.wav", "-o", "new.fpk"}, 2, "N=FILE"},
        StatusCase{"PutWithoutFile", {"--put", "1=", "-o", "new.fpk"}, 2, "N=FILE"},
        StatusCase{"NotRiff",
                   {"--put", "1=text.wav", "-o", "new.fpk"},
                   1,
                   "text.wav: not a RIFF/WAVE file"},
        StatusCase{"Empty", {"--put", "2=empty.wav", "-o", "new.fpk"}, 1, "empty.wav: empty file"},
        StatusCase{"NoSuchEntry",
                   {"--put", "5=good.wav", "-o", "new.fpk"},
                   1,
                   "echorift-cli: sample.fpk: has no entry 5"},
        StatusCase{"NoSuchFolder",
                   {"--from", "nowhere", "-o", "new.fpk"},
                   1,
                   "echorift-cli: nowhere: cannot be read as a folder"},
        StatusCase{
            "OutputIsThePack", {"--put", "1=good.wav", "-o", "sample.fpk"}, 1, "the pack itself"},
        StatusCase{"RemoveWithoutIndex", {"--remove", "x", "-o", "new.fpk"}, 2, "index N from 1"},
        StatusCase{"RenameWithoutName", {"--rename", "1=", "-o", "new.fpk"}, 2, "N=NAME"},
        StatusCase{"AddWithoutFile", {"--add", "=a.wav", "-o", "new.fpk"}, 2, "FILE=NAME"},
        StatusCase{"RemovingNoEntry",
                   {"--remove", "5", "-o", "new.fpk"},
                   1,
                   "echorift-cli: sample.fpk: has no entry 5"},
        StatusCase{"RemovedAndRenamed",
                   {"--remove", "2", "--rename", "2=a.wav", "-o", "new.fpk"},
                   1,
                   "entry 2 is given more than once, or removed and changed too"},
        StatusCase{"RenameTooLong",
                   {"--rename", "1=ドレミファソラシド.wav", "-o", "new.fpk"},
                   1,
                   "echorift-cli: entry 1: 名前が長すぎます (22 バイト、上限 16)"},
        StatusCase{"AddedNameTooLong",
                   {"--add", "good.wav=seventeen-bytes.w", "-o", "new.fpk"},
                   1,
                   "echorift-cli: good.wav: 名前が長すぎます (17 バイト、上限 16)"},
        StatusCase{"AddedNotRiff",
                   {"--add", "text.wav", "-o", "new.fpk"},
                   1,
                   "text.wav: not a RIFF/WAVE file"},
        StatusCase{"DryRun",
                   {"--put", "1=good.wav", "--add", "good.wav", "--remove", "2", "-o", "new.fpk",
                    "--dry-run"},
                   0,
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift::test
