/*
 * Runs the built echorift-cli as a child process against packs that PackBuilder writes into a
 * temporary folder. Each test checks standard output, standard error, the exit status and the
 * extracted files. Most tests go through runCli, which waits for the end. The Ctrl+C test drives a
 * CliProcess itself, so that it can read the first line before interrupting. Output is compared
 * after withoutTime replaces the duration, the only part that varies between runs.
 */
#include "CliProcess.h"
#include "platform/SystemReason.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <system_error>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;
using ::testing::MatchesRegex;

/// The summary's time, which differs from run to run, as "T".
std::string withoutTime(const std::string& text) {
    // Only a whole number, a dot and one decimal digit match, so "written in 12.3 s" becomes
    // "written in T".
    return std::regex_replace(text, std::regex("in [0-9]+\\.[0-9] s"), "in T");
}

/// A folder "packs" of two packs and a text file, and a pack "v.fpk" in each of "x" and "y".
class BatchCommand : public ::testing::Test {
protected:
    // "p2.FPK" has an upper-case extension that the tests expect to be taken as a pack, while
    // readme.txt is expected to be passed over. The one builder `second` is written three times,
    // so x/v.fpk and y/v.fpk share a name and their contents with p2.
    void SetUp() override {
        fs::create_directory(m_dir / "packs");
        PackBuilder first;
        first.add("a.wav", m_a);
        first.add("note.txt", taggedData("TEXT", 20));
        first.writeTo(m_dir / "packs" / "p1.fpk");
        PackBuilder second;
        second.add("b.wav", m_b);
        second.writeTo(m_dir / "packs" / "p2.FPK");
        std::ofstream(m_dir / "packs" / "readme.txt") << "not a pack";
        for (const char* folder : {"x", "y"}) {
            fs::create_directory(m_dir / folder);
            second.writeTo(m_dir / folder / "v.fpk");
        }
    }

    TempDir m_dir;
    // The expected byte totals follow from these sizes: 70008 + 100 = 70108 for a.wav and b.wav,
    // and two copies of m_b give 200.
    std::vector<unsigned char> m_a = riffData(70008, 1);
    std::vector<unsigned char> m_b = riffData(100, 2);
};

TEST_F(BatchCommand, FolderGivesEachPackAFolderAndLinesComeWholeInThePacksOrder) {
    // Both job counts must give the same lines in the same order.
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        // Clears the previous iteration's output, so the folder check sees only this run.
        fs::remove_all(m_dir / "out");
        const CliResult result =
            runCli({"extract", "packs", "-o", "out", "--jobs", jobs}, m_dir.path());
        // note.txt counts as entry 2 of p1, at 100.0%, and is then reported as not WAV. The
        // summary still counts only the two written files.
        EXPECT_EQ(withoutTime(result.out), "[1/2] packs/p1.fpk\n"
                                           "50.0% 1... a.wav\n"
                                           "100.0% 2... note.txt\n"
                                           "100.0% 2... Not Wav format (note.txt)\n"
                                           "[2/2] packs/p2.FPK\n"
                                           "100.0% 1... b.wav\n"
                                           "2 packs: 2 done, 0 failed; 2 files, 70108 bytes "
                                           "written in T\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(readFileBytes(m_dir / "out" / "p1" / "a.wav"), expectedOutput(m_a));
        EXPECT_EQ(readFileBytes(m_dir / "out" / "p2" / "b.wav"), expectedOutput(m_b));
        // readme.txt gets no output folder.
        EXPECT_EQ(fileNamesIn(m_dir / "out"), (std::set<std::string>{"p1", "p2"}));
    }
}

// The missing pack sits between two same-named packs, so the third pack is still extracted after
// the failure.
TEST_F(BatchCommand, SameNamedPacksMeetNeverAndAFailedPackStopsNoOther) {
    const CliResult result = runCli(
        {"extract", "x/v.fpk", "missing.fpk", "y/v.fpk", "-o", "out", "--skip", "0"}, m_dir.path());
    // A single failed pack is enough to make the exit status 1.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "echorift-cli: missing.fpk: ファイルがオープンできません。 (" +
                  reasonText(std::make_error_code(std::errc::no_such_file_or_directory)) + ")\n");
    EXPECT_THAT(
        withoutTime(result.out),
        ::testing::EndsWith("3 packs: 2 done, 1 failed; 2 files, 200 bytes written in T\n"));
    EXPECT_EQ(readFileBytes(m_dir / "out" / "v" / "b.wav"), expectedOutput(m_b));
    // The second "v" gets the folder "v (2)" instead of writing into the first one's.
    EXPECT_EQ(readFileBytes(m_dir / "out" / "v (2)" / "b.wav"), expectedOutput(m_b));
    EXPECT_EQ(fileNamesIn(m_dir / "out"), (std::set<std::string>{"v", "v (2)"}));
}

TEST_F(BatchCommand, RecursiveTakesSubfoldersAndEntryChoicesApplyToEachPack) {
    // Moves x under packs, so only -r reaches packs/x/v.fpk, and its output mirrors the subfolder
    // as out/x/v.
    fs::rename(m_dir / "x", m_dir / "packs" / "x");
    const CliResult result = runCli(
        {"extract", "packs", "-o", "out", "-r", "--entry", "b.wav", "--entry", "zz"}, m_dir.path());
    EXPECT_EQ(result.status, 1);
    // "zz" matches no entry in any pack, which gives status 1 while the other choice still
    // applies.
    EXPECT_EQ(result.err, "echorift-cli: --entry zz: 該当する項目がありません。\n");
    // p1 holds no b.wav, so it gets no folder at all.
    EXPECT_EQ(fileNamesIn(m_dir / "out"), (std::set<std::string>{"p2", "x"}));
    EXPECT_EQ(readFileBytes(m_dir / "out" / "x" / "v" / "b.wav"), expectedOutput(m_b));
}

// The empty folder is reported, and the pack named after it is still extracted.
TEST_F(BatchCommand, FolderWithoutPacksIsNamed) {
    fs::create_directory(m_dir / "empty");
    const CliResult result = runCli({"extract", "empty", "x", "-o", "out"}, m_dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "echorift-cli: empty: no pack (*.fpk) in this folder\n");
    EXPECT_EQ(readFileBytes(m_dir / "out" / "v" / "b.wav"), expectedOutput(m_b));
}

TEST_F(BatchCommand, ListShowsEachPackUnderItsPath) {
    const CliResult text = runCli({"list", "x/v.fpk", "y/v.fpk"}, m_dir.path());
    EXPECT_EQ(text.status, 0);
    // A blank line separates the two packs' listings, and no blank line follows the last one.
    EXPECT_THAT(text.out, MatchesRegex("x/v.fpk:\nindex .*\n.*b.wav -> b.wav  \\[[^]]*\\]\n\n"
                                       "y/v.fpk:\nindex .*\n.*b.wav -> b.wav  \\[[^]]*\\]\n"));

    // With --json, the output of a whole folder is one document with one element per pack.
    const CliResult json = runCli({"list", "--json", "packs"}, m_dir.path());
    EXPECT_EQ(json.status, 0);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(document["packs"].size(), 2u);
    EXPECT_EQ(document["packs"][0]["path"], "packs/p1.fpk");
    EXPECT_EQ(document["packs"][0]["entryCount"], 2);
    EXPECT_EQ(document["packs"][0]["entries"][1]["name"], "note.txt");
    EXPECT_EQ(document["packs"][1]["path"], "packs/p2.FPK");
    EXPECT_EQ(document["packs"][1]["entries"][0]["output"], "b.wav");
    EXPECT_EQ(document["packs"][1]["terminator"], nullptr);
    // Indented as a whole document would be.
    EXPECT_EQ(json.out, document.dump(2) + "\n");
}

TEST_F(BatchCommand, ListJsonIsWholeOrOnlyTheFailure) {
    // A two-byte file that ends far too soon to be a pack.
    std::ofstream(m_dir / "packs" / "p3.fpk") << "xx";
    const CliResult result = runCli({"list", "--json", "packs"}, m_dir.path());
    EXPECT_EQ(result.status, 1);
    // Once a pack fails, the JSON holds only that failure, not the packs that were read. "reason"
    // is null because no system error caused it.
    EXPECT_EQ(nlohmann::ordered_json::parse(result.out),
              (nlohmann::ordered_json{{"path", "packs/p3.fpk"},
                                      {"message", "ファイルアクセスエラーです。"},
                                      {"reason", nullptr}}))
        << "a pack cut short is no failure of the system's";
    EXPECT_EQ(result.err, "echorift-cli: packs/p3.fpk: ファイルアクセスエラーです。\n");
}

/// Three packs of many two-chunk entries sharing one piece of data, more than the test lets
/// finish before it presses Ctrl+C.
TEST(BatchInterrupt, FirstCtrlCFinishesTheEntriesInHandStartsNoPackAndExitsWith130) {
    // Every entry after 1.wav is a record built with the same arguments, so each written file is
    // expected to match 1.wav's output.
    constexpr int EntryCount = 6000;
    TempDir dir;
    const std::vector<unsigned char> data = riffData(40000);
    PackBuilder builder;
    builder.add("1.wav", data);
    for (int i = 2; i <= EntryCount; ++i)
        builder.addRecord(std::to_string(i) + ".wav", 4 + 24 * EntryCount, 40000);
    fs::create_directory(dir / "packs");
    for (const char* name : {"a.fpk", "b.fpk", "c.fpk"})
        builder.writeTo(dir / "packs" / name);

    // Two jobs, with the small output pipe that CliProcess sets up, so the child soon waits for
    // the test.
    CliProcess cli({"extract", "packs", "-o", "out", "--jobs", "2"}, dir.path());
    // Waiting for the first pack's header makes sure the interrupt comes while pack a runs.
    ASSERT_EQ(cli.readLine(), "[1/3] packs/a.fpk");
    cli.interrupt();
    const CliResult result = cli.finish();
    // 130 is the expected exit status after an interrupt.
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "");
    // No pack that had not started before Ctrl+C may be started after it.
    EXPECT_FALSE(fs::exists(dir / "out" / "c"));
    for (const char* pack : {"a", "b"}) {
        // Pack b may not have started at all.
        if (!fs::exists(dir / "out" / pack))
            continue;
        const std::set<std::string> names = fileNamesIn(dir / "out" / pack);
        // Fewer than all entries shows that the run was cut short.
        EXPECT_LT(names.size(), static_cast<std::size_t>(EntryCount));
        // Whatever was written must be entries 1..n with none missing and each one complete, so no
        // half-written entry is left behind.
        for (std::size_t i = 1; i <= names.size(); ++i)
            EXPECT_EQ(readFileBytes(dir / "out" / pack / (std::to_string(i) + ".wav")),
                      expectedOutput(data))
                << pack << " " << i;
    }
    // Every pack counts as not finished, none as failed.
    EXPECT_THAT(withoutTime(result.out), ::testing::HasSubstr("3 packs: 0 done, 0 failed, 3 not "
                                                              "finished;"));
}

} // namespace
} // namespace echorift::test
