/*
 * Runs echorift-cli's extract command as a child process on packs built on the fly, and checks its
 * standard output lines, standard error, exit status and the files left in the output folder. The
 * ExtractCommand fixture builds a five-record pack whose fourth record has size zero, so the fifth
 * is never reached, and most tests reuse it with a freshly emptied output folder. Exit statuses
 * follow one scheme across the tests: 0 on success, 1 when a run fails after its arguments were
 * accepted, 2 for usage errors that touch nothing, and 128 plus the signal number when a caught
 * signal stops the run. The ManyEntries fixture makes the output pipe fill up, so that signals
 * arrive while the child is still working.
 */
#include "CliProcess.h"
#include "Version.h"
#include "extract/ProgressText.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <sys/stat.h>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;

/// A pack of five records: RIFF, text, RIFF, a terminating record, and one never reached.
class ExtractCommand : public ::testing::Test {
protected:
    // With five records, progress moves in steps of 20%. a.wav is record 1, note.txt is record 2
    // and b.wav is record 3.
    void SetUp() override {
        PackBuilder builder;
        builder.add("a.wav", m_first);
        // Text data that is not RIFF: extract prints its line and then a "Not Wav format" line,
        // and writes no file for it.
        builder.add("note.txt", taggedData("TEXT", 20));
        builder.add("b.wav", m_third);
        // A record of size zero ends the directory here, so c.wav is present in the pack but is
        // never printed or written.
        builder.addRecord("end", 0, 0);
        builder.add("c.wav", riffData(100, 4));
        builder.writeTo(m_pack);
        fs::create_directory(m_out);
    }

    // Only the two RIFF entries are written, and nothing else sits beside them: no note.txt, no
    // c.wav and no temporary.
    void expectBothOutputs() const {
        EXPECT_EQ(readFileBytes(m_out / "a.wav"), expectedOutput(m_first));
        EXPECT_EQ(readFileBytes(m_out / "b.wav"), expectedOutput(m_third));
        EXPECT_EQ(fileNamesIn(m_out), (std::set<std::string>{"a.wav", "b.wav"}));
    }

    TempDir m_dir;
    fs::path m_pack = m_dir / "pack.fpk";
    fs::path m_out = m_dir / "out";
    std::vector<unsigned char> m_first = riffData(70008, 1); // three chunks
    std::vector<unsigned char> m_third = riffData(100, 3);
};

TEST_F(ExtractCommand, PrintsEveryLineAndWritesRiffEntries) {
    const CliResult result =
        runCli({"extract", m_pack.string(), "-o", m_out.string()}, m_dir.path());
    // The percent is the record index over the five records: 1 of 5 gives 20.0% and 2 of 5 gives
    // 40.0%. The Not Wav line repeats the index and percent of its entry.
    EXPECT_EQ(result.out, "20.0% 1... a.wav\n"
                          "40.0% 2... note.txt\n"
                          "40.0% 2... Not Wav format (note.txt)\n"
                          "60.0% 3... b.wav\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    expectBothOutputs();
}

TEST_F(ExtractCommand, SkipLeavesOutLeadingEntries) {
    const CliResult result =
        runCli({"extract", "--skip", "2", m_pack.string(), "-o", m_out.string()}, m_dir.path());
    // Skipped entries get a line with no percent. Counting goes on from their indexes, so b.wav is
    // still entry 3 at 60.0%.
    EXPECT_EQ(result.out, "1... Skipped (a.wav)\n"
                          "2... Skipped (note.txt)\n"
                          "60.0% 3... b.wav\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileNamesIn(m_out), (std::set<std::string>{"b.wav"}));
}

TEST_F(ExtractCommand, EntriesTakesOnlyTheChosenOnes) {
    const CliResult result =
        runCli({"extract", m_pack.string(), "-o", m_out.string(), "--entry", "b*", "--entry", "2"},
               m_dir.path());
    EXPECT_EQ(result.out, "1... Skipped (a.wav)\n"
                          "40.0% 2... note.txt\n"
                          "40.0% 2... Not Wav format (note.txt)\n"
                          "60.0% 3... b.wav\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileNamesIn(m_out), (std::set<std::string>{"b.wav"}));

    // Index 0, the forms 5-2 and 3-, and an empty spec are usage errors: status 2 and nothing
    // printed on standard output.
    for (const char* spec : {"0", "5-2", "3-", ""}) {
        SCOPED_TRACE(spec);
        const CliResult refused = runCli(
            {"extract", m_pack.string(), "-o", m_out.string(), "--entry", spec}, m_dir.path());
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
    }
}

// A choice that matches no taken entry is named on standard error. When no entry at all is chosen,
// a second line says nothing was written. Either way the status is 1.
TEST_F(ExtractCommand, ChoicesThatChooseNothingAreNamedAndFail) {
    const std::string none = "選ばれた項目がないため、何も書き出していません。";
    const auto unmatched = [](const std::string& choice) {
        return "echorift-cli: --entry " + choice + ": 該当する項目がありません。\n";
    };
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string err;
        std::set<std::string> written;
    };
    // Index 99 lies past the five records. c* matches only c.wav, which sits past the terminator.
    // --entry 1 picks a.wav, but --skip 1 already drops it. In OneOfTwo, b* still writes b.wav,
    // yet the unmatched zzz* alone makes the run fail, with no second line.
    const std::vector<Case> cases{
        {"IndexPastTheEnd",
         {"--entry", "99"},
         unmatched("99") + "echorift-cli: " + none + "\n",
         {}},
        {"OnlyPastTheTerminator",
         {"--entry", "c*"},
         unmatched("c*") + "echorift-cli: " + none + "\n",
         {}},
        {"OnlySkipped",
         {"--skip", "1", "--entry", "1"},
         unmatched("1") + "echorift-cli: " + none + "\n",
         {}},
        {"OneOfTwo", {"--entry", "b*", "--entry", "zzz*"}, unmatched("zzz*"), {"b.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty output folder, so files left by an earlier case cannot
        // count.
        fs::remove_all(m_out);
        fs::create_directory(m_out);
        std::vector<std::string> arguments{"extract", m_pack.string(), "-o", m_out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliResult result = runCli(arguments, m_dir.path());
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(fileNamesIn(m_out), c.written);
    }
}

// --skip reads its count as decimal, and leading zeros do not make it octal, so "08" and "09" are
// valid and "010" is ten. Any count past the 12 entries, up to 2147483647, skips all of them.
TEST(CommandLine, SkipCountsAreDecimalWithLeadingZeros) {
    TempDir dir;
    PackBuilder builder;
    for (int i = 1; i <= 12; ++i)
        builder.add(std::to_string(i) + ".txt", taggedData("TEXT", 8));
    builder.writeTo(dir / "pack.fpk");

    for (const auto& [text, skipped] : std::vector<std::pair<std::string, int>>{
             {"010", 10}, {"08", 8}, {"09", 9}, {"000", 0}, {"11", 11}, {"2147483647", 12}}) {
        SCOPED_TRACE(text);
        const CliResult result = runCli({"extract", "pack.fpk", "--skip", text}, dir.path());
        EXPECT_EQ(result.status, 0);
        std::string expected;
        for (int i = 1; i <= skipped; ++i)
            expected += skippedLine(i, std::to_string(i) + ".txt") + "\n";
        std::string skippedLines;
        std::istringstream lines(result.out);
        // Only Skipped lines are compared, because the entries after the skipped ones print lines
        // of their own.
        for (std::string line; std::getline(lines, line);)
            if (line.find("Skipped") != std::string::npos)
                skippedLines += line + "\n";
        EXPECT_EQ(skippedLines, expected);
    }
}

// The output folder may be relative or absolute, with a trailing slash, or left out, in which case
// it is the working folder.
TEST_F(ExtractCommand, OutputFolderForms) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> forms{
        {"relative with slash", {"-o", "out/"}},
        {"absolute with slash", {"--output", m_out.string() + "/"}},
        {"current folder by default", {}},
    };
    for (const auto& [name, options] : forms) {
        SCOPED_TRACE(name);
        fs::remove_all(m_out);
        fs::create_directory(m_out);
        std::vector<std::string> arguments{"extract", m_pack.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // With no -o the child runs inside m_out so the outputs land there; otherwise it runs in
        // m_dir and -o points to m_out.
        const fs::path folder = options.empty() ? m_out : m_dir.path();
        EXPECT_EQ(runCli(arguments, folder).status, 0);
        expectBothOutputs();
    }
}

TEST_F(ExtractCommand, TrailingBackslashIsPartOfTheFolderName) {
    // Only "/" separates folders here; "out\\" is a folder of its own.
    const fs::path backslashed = m_dir / "out\\";
    fs::create_directory(backslashed);
    // The relative "out\\" resolves inside m_dir to the backslashed folder, so m_out must stay
    // empty.
    const CliResult result = runCli({"extract", m_pack.string(), "-o", "out\\"}, m_dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(fileNamesIn(backslashed), (std::set<std::string>{"a.wav", "b.wav"}));
    EXPECT_TRUE(fileNamesIn(m_out).empty());
}

// A missing output folder is created along with its parent folders. When a run fails before
// writing anything, the folders it created are removed again, so not even other/ remains.
TEST_F(ExtractCommand, MakesAMissingOutputFolderAndTakesItAwayWhenNothingWasWritten) {
    const CliResult made = runCli({"extract", m_pack.string(), "-o", "new/er/out"}, m_dir.path());
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(fileNamesIn(m_dir / "new/er/out"), (std::set<std::string>{"a.wav", "b.wav"}));

    const CliResult failed = runCli({"extract", "missing.fpk", "-o", "other/out"}, m_dir.path());
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(fs::exists(m_dir / "other"));
}

// Builds the " (reason)\n" tail the CLI appends to a message, using reasonText so the text matches
// the platform's wording for that error.
std::string because(std::errc error) {
    return " (" + reasonText(std::make_error_code(error)) + ")\n";
}

// Each failure gives status 1 and a single line on standard error: the program name, the path
// involved, the run's message and, when the system supplied one, its reason in parentheses.
// Standard output keeps only the lines printed before the failure.
TEST_F(ExtractCommand, FailuresNameTheFileAndTheSystemsReasonBesideTheRunsMessage) {
    struct Failure {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    };
    const std::vector<Failure> failures{
        {"missing pack",
         [] {},
         {"extract", "missing.fpk"},
         "",
         "echorift-cli: missing.fpk: ファイルがオープンできません。" +
             because(std::errc::no_such_file_or_directory)},
        {"pack that is a folder",
         [this] { fs::create_directory(m_dir / "empty"); },
         {"extract", "empty"},
         "",
         "echorift-cli: empty: no pack (*.fpk) in this folder\n"},
        {"output folder below a file",
         [] {},
         {"extract", m_pack.string(), "-o", "pack.fpk/out"},
         "",
         "echorift-cli: pack.fpk/out: 出力先フォルダを作成できません。" +
             because(std::errc::not_a_directory)},
        {"read-only output file",
         [this] {
             std::ofstream(m_out / "a.wav") << "kept";
             // Removing owner write makes the existing a.wav read-only, so the first output cannot
             // be written and the run stops after printing a.wav's line.
             fs::permissions(m_out / "a.wav", fs::perms::owner_write, fs::perm_options::remove);
         },
         {"extract", m_pack.string(), "-o", "out"},
         "20.0% 1... a.wav\n",
         "echorift-cli: out/a.wav: ファイルアクセスエラーです。" +
             because(std::errc::permission_denied)},
        {"folder at the output's name",
         [this] { fs::create_directory(m_out / "a.wav"); },
         {"extract", m_pack.string(), "-o", "out"},
         "20.0% 1... a.wav\n",
         "echorift-cli: out/a.wav: ファイルアクセスエラーです。" +
             because(std::errc::is_a_directory)},
        {"pack cut short inside an entry",
         [this] {
             PackBuilder cut;
             // The record claims 40 bytes while only 20 follow, so the pack ends inside the entry.
             // With a single record, the progress line reads 100.0%.
             cut.addClaiming("a.wav", riffData(20), 40);
             cut.writeTo(m_dir / "cut.fpk");
         },
         {"extract", "cut.fpk", "-o", "out"},
         "100.0% 1... a.wav\n",
         "echorift-cli: cut.fpk: ファイルアクセスエラーです。 "
         "(1 番目の項目がパックの外にあります（パックが途中で切れています）)\n"},
    };
    // prepare runs after the output folder has been emptied, so each case sees only its own setup.
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        fs::remove_all(m_out);
        fs::create_directory(m_out);
        failure.prepare();
        const CliResult result = runCli(failure.arguments, m_dir.path());
        EXPECT_EQ(result.out, failure.out);
        EXPECT_EQ(result.err, failure.err);
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(ExtractCommand, UsageErrorsExitWithTwoAndTouchNothing) {
    // --skip accepts only plain decimal digits up to 2147483647, so a sign, hex, an exponent, a
    // fraction, a space or empty text is refused. An empty -o, --jobs 0, a non-numeric --jobs and
    // list --csv are refused as well.
    const std::vector<std::vector<std::string>> usages{
        {},
        {"extract"},
        {"unpack", m_pack.string()},
        {"extract", m_pack.string(), "--skip", "two"},
        {"extract", m_pack.string(), "--skip", "-1"},
        {"extract", m_pack.string(), "--skip", "+1"},
        {"extract", m_pack.string(), "--skip", "0x3"},
        {"extract", m_pack.string(), "--skip", "1e1"},
        {"extract", m_pack.string(), "--skip", "2.0"},
        {"extract", m_pack.string(), "--skip", " 2"},
        {"extract", m_pack.string(), "--skip", ""},
        {"extract", m_pack.string(), "--skip", "2147483648"},
        {"extract", m_pack.string(), "--skip", "99999999999999999999999"},
        {"extract", m_pack.string(), "-o", ""},
        {"extract", m_pack.string(), "--jobs", "0"},
        {"extract", m_pack.string(), "--jobs", "two"},
        {"list", m_pack.string(), "--csv"},
    };
    // Each run uses the output folder as its working folder, so the final check shows that a
    // refused run creates nothing there.
    for (const auto& arguments : usages) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const CliResult result = runCli(arguments, m_out);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err, "");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(fileNamesIn(m_out).empty());
}

// A FIFO or a device given as the pack is refused at open with not_supported instead of being
// waited on, while a symlink to a regular pack is followed.
TEST(CommandLine, PackThatIsNoRegularFileCannotBeOpenedAndNothingWaits) {
    TempDir dir;
    // mkfifo creates a named pipe. Opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo((dir / "fifo.fpk").c_str(), 0600), 0);
    PackBuilder builder;
    builder.add("a.wav", riffData(100));
    builder.writeTo(dir / "pack.fpk");
    fs::create_symlink("pack.fpk", dir / "link.fpk");

    // A folder is a batch of the packs in it.
    for (const char* pack : {"fifo.fpk", "/dev/zero"}) {
        for (const auto& command :
             {std::vector<std::string>{"extract", pack}, std::vector<std::string>{"list", pack},
              std::vector<std::string>{"list", "--json", pack}}) {
            SCOPED_TRACE(::testing::PrintToString(command));
            // The run is bounded at ten seconds. result.killed would mean the child had to be
            // stopped, having waited on the FIFO.
            const CliResult result =
                CliProcess(command, dir.path()).finish(std::chrono::seconds(10));
            EXPECT_FALSE(result.killed) << "it waited for a writer";
            EXPECT_EQ(result.err, "echorift-cli: " + std::string(pack) +
                                      ": ファイルがオープンできません。" +
                                      because(std::errc::not_supported));
            // Plain extract and list print nothing on standard output, while list --json still
            // prints an object describing the failure. command[1] is "--json" only for the third
            // command.
            EXPECT_EQ(result.out.empty(), command[1] != "--json")
                << "a JSON listing says what failed";
            EXPECT_EQ(result.status, 1);
        }
    }
    // The refused runs leave no output file beside the packs.
    EXPECT_EQ(fileNamesIn(dir.path()), (std::set<std::string>{"fifo.fpk", "pack.fpk", "link.fpk"}));

    const CliResult linked = runCli({"extract", "link.fpk"}, dir.path());
    EXPECT_EQ(linked.status, 0) << "a link to a pack is that pack";
    EXPECT_EQ(readFileBytes(dir / "a.wav"), expectedOutput(riffData(100)));
}

TEST(CommandLine, VersionAndHelp) {
    TempDir dir;
    const CliResult version = runCli({"--version"}, dir.path());
    EXPECT_EQ(version.out, std::string("echorift-cli ") + VersionText + "\n");
    EXPECT_EQ(version.status, 0);
    for (const auto& arguments : {std::vector<std::string>{"--help"}, {"extract", "--help"}}) {
        const CliResult help = runCli(arguments, dir.path());
        EXPECT_NE(help.out.find("extract"), std::string::npos);
        EXPECT_EQ(help.status, 0);
    }
}

TEST(CommandLine, ExtractsTheSamplePack) {
    TempDir dir;
    // ECHORIFT_SAMPLE_PACK is a macro naming the bundled sample pack. Its four records give steps
    // of 25%, and its last entry is text.
    const CliResult result = runCli({"extract", ECHORIFT_SAMPLE_PACK}, dir.path());
    EXPECT_EQ(result.out, "25.0% 1... ド.wav\n"
                          "50.0% 2... レ.wav\n"
                          "75.0% 3... ミの音.wav\n"
                          "100.0% 4... README.txt\n"
                          "100.0% 4... Not Wav format (README.txt)\n");
    EXPECT_EQ(result.status, 0);
    for (const char* name : {"ド.wav", "レ.wav", "ミの音.wav"}) {
        SCOPED_TRACE(name);
        // The expected names are UTF-8, so pathFromUtf8 turns them into filesystem paths.
        const auto bytes = readFileBytes(dir / pathFromUtf8(name));
        // A canonical WAV header is 44 bytes, so anything longer holds a header plus some data.
        ASSERT_TRUE(bytes && bytes->size() > 44);
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes->begin() + 8, bytes->begin() + 16), "WAVEfmt ");
        EXPECT_EQ(expectedOutput(*bytes), *bytes); // the length field holds the file's size
    }
}

/// A pack of many two-chunk RIFF entries that all share one piece of data: far more lines than
/// the output pipe holds, so the run cannot end before the test, which reads only the first
/// line before it signals, lets it go on.
class ManyEntries : public ::testing::Test {
protected:
    // 6000 entries produce far more progress lines than a pipe buffer holds.
    static constexpr int EntryCount = 6000;

    void SetUp() override {
        // A 4-byte pack header followed by 24-byte records puts the first entry's data right after
        // the directory, at 4 + 24 * 6000 = 144004. The assert below checks this.
        const std::int32_t dataOffset = 4 + 24 * EntryCount;
        PackBuilder builder;
        builder.add("1.wav", m_data);
        for (int i = 2; i <= EntryCount; ++i)
            builder.addRecord(std::to_string(i) + ".wav", dataOffset, 40000);
        ASSERT_EQ(builder.dataOffset(1), dataOffset);
        builder.writeTo(m_dir / "many.fpk");
        fs::create_directory(m_dir / "out");
    }

    TempDir m_dir;
    const std::vector<unsigned char> m_data = riffData(40000); // two chunks
};

TEST_F(ManyEntries, InterruptFinishesTheEntryInHandAndExitsWith130) {
    CliProcess cli({"extract", "many.fpk", "-o", "out"}, m_dir.path());
    // The first line: 1 of 6000 rounds to 0.0%.
    ASSERT_EQ(cli.readLine(), "0.0% 1... 1.wav");
    // Waits until the child blocks writing to the full pipe, so the interrupt arrives mid-run.
    ASSERT_TRUE(cli.waitUntilOutputBlocks()) << "its output never filled the pipe";
    cli.interrupt();
    // 130 is 128 + SIGINT. A single interrupt lets the entry in hand finish before the run exits.
    const CliResult result = cli.finish();
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, "");

    std::set<std::string> expectedNames;
    std::string expectedOut;
    int started = 0;
    // Rebuilds the expected output line by line until it is as long as what was read. started then
    // holds the index of the last entry begun, whose output must also be whole on disk.
    while (started < EntryCount && expectedOut.size() < result.out.size()) {
        ++started;
        expectedOut += percentText(started, EntryCount) + " " +
                       takenUpLine(started, std::to_string(started) + ".wav") + "\n";
        expectedNames.insert(std::to_string(started) + ".wav");
    }
    ASSERT_EQ(result.out, expectedOut);
    // The run stopped before reaching the last entry.
    ASSERT_LT(started, EntryCount);
    // The entry in hand was finished, and no later one begun.
    EXPECT_EQ(fileNamesIn(m_dir / "out"), expectedNames);
    EXPECT_EQ(readFileBytes(m_dir / "out" / (std::to_string(started) + ".wav")),
              expectedOutput(m_data));
}

struct StopCase {
    const char* name;
    // Sent in this order, each one after the output pipe is full.
    std::vector<int> signals;
    bool closeOutput; ///< The reader goes away instead.
    int status;       ///< -1 when the signal itself ends the program.
};

void PrintTo(const StopCase& value, std::ostream* out) {
    *out << value.name;
}

// Reuses the ManyEntries pack, with one parameter for each way of stopping the run.
class StopsAtOnce : public ManyEntries, public ::testing::WithParamInterface<StopCase> {};

// The reader of the output stops reading, so the program waits in a write to the full pipe when
// the signal comes: a stop must not wait for a reader that may never read again.
TEST_P(StopsAtOnce, EvenWhileNobodyReadsLeavingNoTemporary) {
    CliProcess cli({"extract", "many.fpk", "-o", "out"}, m_dir.path());
    ASSERT_EQ(cli.readLine(), "0.0% 1... 1.wav");
    ASSERT_TRUE(cli.waitUntilOutputBlocks()) << "its output never filled the pipe";
    for (int signalNumber : GetParam().signals)
        cli.sendSignal(signalNumber);
    if (GetParam().closeOutput)
        cli.closeOutput();
    // The child must end within ten seconds even though the test has stopped draining its output.
    EXPECT_TRUE(cli.endsUnread(std::chrono::seconds(10)));
    const CliResult result = cli.finish();
    EXPECT_FALSE(result.killed);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, "");

    // Every file with an output's name is whole; only SIGKILL may leave a temporary behind.
    // Which lines reached the output is not known: a stop drops what the output still held.
    std::size_t outputs = 0;
    for (const std::string& name : fileNamesIn(m_dir / "out")) {
        // Names beginning with ".echorift-" are temporaries. Only the Kill case, with status -1,
        // may leave one behind.
        if (name.rfind(".echorift-", 0) == 0) {
            EXPECT_EQ(GetParam().status, -1) << name;
            continue;
        }
        ++outputs;
        EXPECT_EQ(readFileBytes(m_dir / "out" / name), expectedOutput(m_data)) << name;
    }
    // Every stop ends the run before all 6000 outputs were written.
    EXPECT_LT(outputs, static_cast<std::size_t>(EntryCount));
}

// Caught stops exit with 128 plus the signal. SecondInterrupt sends SIGINT twice, because one
// interrupt alone waits for the entry in hand. ReaderGoesAway ends with SIGPIPE's status once
// writes to the closed pipe fail.
INSTANTIATE_TEST_SUITE_P(
    Cli, StopsAtOnce,
    ::testing::Values(StopCase{"Terminate", {SIGTERM}, false, 128 + SIGTERM},
                      StopCase{"HangUp", {SIGHUP}, false, 128 + SIGHUP},
                      StopCase{"SecondInterrupt", {SIGINT, SIGINT}, false, 128 + SIGINT},
                      StopCase{"ReaderGoesAway", {}, true, 128 + SIGPIPE},
                      StopCase{"Kill", {SIGKILL}, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift::test
