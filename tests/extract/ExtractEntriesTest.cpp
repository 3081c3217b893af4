/*
 * Runs ExtractEntries over packs built by PackBuilder and checks what the recording window saw
 * (pumps, lines, percents, errors, error codes, pack damage) and which files end up in the output
 * folder. Most tests go through the fixture's run, which takes a built pack, or runOn, which takes
 * a pack file; a few build an ExtractionRequest themselves to pass an entry selection or a
 * particular FileSystem. Parameterized suites cover chunked copying, timed step sizing and refused
 * packs or names, and the last test checks percentText.
 */
#include "extract/ProgressText.h"
#include "extract/RunMessages.h"
#include "support/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace echorift {
namespace {

using test::PackBuilder;
using test::readFileBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Bytes = std::vector<unsigned char>;

using ExtractEntriesTest = test::RunFixture;

// The run's second argument skips entry 1, entry 3 carries a lowercase tag and is reported as not
// Wav, and only the two RIFF entries are written.
TEST_F(ExtractEntriesTest, ReportsEveryEntryAndWritesRiffEntriesWithTheirSize) {
    PackBuilder pack;
    const Bytes first = test::riffData(1000, 1, 0);
    const Bytes third = test::riffData(2000, 3, 1992);
    pack.add("skip.wav", test::riffData(100));
    pack.add("one.wav", first);
    pack.add("text.txt", test::taggedData("riff", 50));
    pack.add("\x83\x68.wav", third);

    EXPECT_EQ(run(pack, 1), RunOutcome::Finished);

    // Percents count every entry toward a total of four, so entry 2 shows 50.0%; a skipped entry
    // shows no percent, and a non-Wav entry's line is shown first and then replaced by its
    // verdict.
    EXPECT_THAT(m_window.events,
                ElementsAre("pump", "line:1... Skipped (skip.wav)", "pump", "line:2... one.wav",
                            "percent:50.0%", "pump", "pump", "line:3... text.txt", "percent:75.0%",
                            "line:3... Not Wav format (text.txt)", "pump", "line:4... ド.wav",
                            "percent:100.0%", "pump", "pump"));
    EXPECT_THAT(outputNames(), ElementsAre("one.wav", "ド.wav"));
    const Bytes written = *readFileBytes(m_out / "one.wav");
    // Bytes 4 to 8 hold the RIFF size little-endian: E8 03 00 00 is 1000, the size riffData was
    // asked for.
    EXPECT_EQ(Bytes(written.begin() + 4, written.begin() + 8), (Bytes{0xE8, 0x03, 0, 0}));
    EXPECT_EQ(written, test::expectedOutput(first));
    // The output name is converted from the pack's bytes, so the file is looked up through its
    // UTF-8 form.
    EXPECT_EQ(*readFileBytes(m_out / pathFromUtf8("ド.wav")), test::expectedOutput(third));
}

struct ChunkCase {
    const char* name;
    // Bytes of RIFF data handed to riffData, the 8-byte prefix included.
    std::int32_t size;
    // Chunks the copy takes after the prefix.
    int chunks;
};

void PrintTo(const ChunkCase& value, std::ostream* out) {
    *out << value.name;
}

class CopiesInChunks : public ExtractEntriesTest,
                       public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(CopiesInChunks, WritesExactlySizeBytesPumpingBeforeEachChunk) {
    PackBuilder pack;
    const Bytes data = test::riffData(GetParam().size, 7);
    pack.add("big.wav", data);

    EXPECT_EQ(run(pack), RunOutcome::Finished);

    // One pump at the start, one before every chunk, one after the entry.
    EXPECT_EQ(m_window.pumps, GetParam().chunks + 2);
    EXPECT_EQ(*readFileBytes(m_out / "big.wav"), test::expectedOutput(data));
}

// Chunks hold 30000 bytes after the 8-byte prefix: 70008 copies 30000, 30000 and 10000, so 3
// chunks and 5 pumps, while 30009 needs a second chunk for its last byte.
INSTANTIATE_TEST_SUITE_P(Run, CopiesInChunks,
                         ::testing::Values(ChunkCase{"PrefixOnly", 8, 0},
                                           ChunkCase{"OneFullChunk", 30008, 1},
                                           ChunkCase{"TwoFullChunks", 60008, 2},
                                           ChunkCase{"Remainder", 70008, 3},
                                           ChunkCase{"OneByteOver", 30009, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    std::chrono::milliseconds tick; ///< How far the clock moves at each reading.
    // Bytes of RIFF data for the single entry.
    std::int32_t size;
    std::vector<std::int64_t> progress; ///< Bytes copied after each step.
    // Pumps for the whole run, counting the one at the start and the one after the entry.
    int pumps;
};

void PrintTo(const StepCase& value, std::ostream* out) {
    *out << value.name;
}

class CopiesInTimedSteps : public ExtractEntriesTest,
                           public ::testing::WithParamInterface<StepCase> {};

// Three readings of the clock per step: whether a pump is due, and the step's start and end.
TEST_P(CopiesInTimedSteps, GrowsQuickStepsShrinksSlowOnesAndPumpsWhenDue) {
    PackBuilder pack;
    const Bytes data = test::riffData(GetParam().size, 7);
    pack.add("big.wav", data);
    // Each clock reading moves time forward by tick, so tick decides whether a step looks quick or
    // slow.
    m_window.clock.tick = GetParam().tick;

    EXPECT_EQ(run(pack), RunOutcome::Finished);

    EXPECT_EQ(m_window.progress, GetParam().progress);
    EXPECT_EQ(m_window.pumps, GetParam().pumps);
    EXPECT_EQ(*readFileBytes(m_out / "big.wav"), test::expectedOutput(data));
}

// At tick zero steps grow 1, 2 then 4 chunks (30000, 60000, 120000) and the last takes the 90000
// left. At 3 ms five steps make fifteen readings; the pump falls due at the sixth and twelfth, two
// pumps that with the start and end give four. Slow steps keep one chunk each, with a pump before
// each.
INSTANTIATE_TEST_SUITE_P(
    Run, CopiesInTimedSteps,
    ::testing::Values(
        // Only the pumps at the start and after the entry.
        StepCase{"QuickStepsDouble",
                 std::chrono::milliseconds(0),
                 300008,
                 {30000, 90000, 210000, 300000},
                 2},
        // A step of 3 ms is neither quick nor slow; the pump falls due at every sixth reading.
        StepCase{"StepsOfAFewMillisecondsStay",
                 std::chrono::milliseconds(3),
                 150008,
                 {30000, 60000, 90000, 120000, 150000},
                 4},
        // Every step takes a pump interval: one chunk each, a pump before each.
        StepCase{"SlowStepsStayOneChunk", PumpInterval, 70008, {30000, 60000, 70000}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Progress counts bytes within the current entry: quick.wav steps 1, 2 then 4 chunks, then
// slow.wav starts at 8 chunks (240000) and halves each slow step to 4, 2 and 1 chunks, reaching
// 450000.
TEST_F(ExtractEntriesTest, StepsCarryOverToTheNextEntryAndHalveWhenSlow) {
    PackBuilder pack;
    pack.add("quick.wav", test::riffData(210008, 1));
    pack.add("slow.wav", test::riffData(450008, 2));
    m_window.clock.tick = std::chrono::milliseconds(0);
    // The disk slows down after the first entry, whose last step grew the step to 8 chunks.
    m_window.onPump = [](test::RecordingWindow& window) {
        // Pump 2 is the one after quick.wav, since steps at tick zero never make a pump due.
        if (window.pumps == 2)
            window.clock.tick = PumpInterval;
    };

    EXPECT_EQ(run(pack), RunOutcome::Finished);

    EXPECT_THAT(m_window.progress,
                ElementsAre(30000, 90000, 210000, 240000, 360000, 420000, 450000));
}

TEST_F(ExtractEntriesTest, EndsSilentlyAtTheFirstRecordOfSizeZeroOrLess) {
    PackBuilder pack;
    pack.add("a.wav", test::riffData(20));
    pack.add("b.wav", test::riffData(20));
    pack.addRecord("stop", 0, 0);
    pack.add("d.wav", test::riffData(20));
    // The count claims five entries, so the run ends at the size-zero record rather than at the
    // end of the count.
    pack.count(5);

    EXPECT_EQ(run(pack, 4), RunOutcome::Terminated) << "also within the skipped entries";
    // Only the skipped entries before the record are reported; no percent, error or output
    // follows.
    EXPECT_THAT(m_window.lines, ElementsAre("1... Skipped (a.wav)", "2... Skipped (b.wav)"));
    EXPECT_THAT(m_window.percents, IsEmpty());
    EXPECT_THAT(m_window.errors, IsEmpty());
    EXPECT_THAT(outputNames(), IsEmpty());
}

TEST_F(ExtractEntriesTest, CountOfZeroOrLessRunsNothing) {
    // Zero and a negative count both finish at once; m_window gathers both runs, so it stays empty
    // only if neither printed anything.
    for (const std::int32_t count : {0, -1}) {
        PackBuilder pack;
        pack.add("a.wav", test::riffData(20));
        pack.count(count);
        EXPECT_EQ(run(pack), RunOutcome::Finished);
    }
    EXPECT_THAT(m_window.lines, IsEmpty());
    EXPECT_THAT(m_window.errors, IsEmpty());
    EXPECT_THAT(outputNames(), IsEmpty());
}

TEST_F(ExtractEntriesTest, ReplacesExistingFilesAndLaterDuplicatesWin) {
    // The existing file is far longer than the new output, so matching bytes show it was replaced
    // rather than overwritten in place.
    std::ofstream(m_out / "same.wav") << std::string(100000, 'x');
    PackBuilder pack;
    const Bytes later = test::riffData(300, 2);
    pack.add("same.wav", test::riffData(200, 1));
    // Same name twice: the second entry's data is what must remain.
    pack.add("same.wav", later);

    EXPECT_EQ(run(pack), RunOutcome::Finished);
    EXPECT_EQ(*readFileBytes(m_out / "same.wav"), test::expectedOutput(later));
    EXPECT_THAT(outputNames(), ElementsAre("same.wav"));
}

TEST_F(ExtractEntriesTest, AbortFinishesTheEntryInHandThenStopsWithoutMessage) {
    PackBuilder pack;
    // 70008 bytes copy in three chunks, so pump 2 falls inside big.wav's first chunk.
    const Bytes big = test::riffData(70008);
    pack.add("big.wav", big);
    pack.add("next.wav", test::riffData(20));
    // The abort button is pressed during the first chunk's pump.
    m_window.onPump = [](test::RecordingWindow& window) {
        // Once raised, cancel stays set for every later pump.
        window.cancel = window.cancel || window.pumps == 2;
    };

    // The abort still lets big.wav complete exactly, but next.wav is never started.
    EXPECT_EQ(run(pack), RunOutcome::Aborted);
    EXPECT_EQ(*readFileBytes(m_out / "big.wav"), test::expectedOutput(big));
    EXPECT_THAT(outputNames(), ElementsAre("big.wav"));
    EXPECT_THAT(m_window.errors, IsEmpty());
}

TEST_F(ExtractEntriesTest, StopEndsAtTheNextPumpAndDropsTheEntryInHand) {
    PackBuilder pack;
    const Bytes first = test::riffData(100);
    pack.add("first.wav", first);
    pack.add("big.wav", test::riffData(90008)); // three chunks
    pack.add("next.wav", test::riffData(20));
    // Written once; each case below reruns on the same pack file through runOn.
    pack.writeTo(m_pack);
    // Pumps: 1 at the start, 2 first.wav's chunk, 3 after first.wav, 4 to 6 big.wav's chunks.
    const struct {
        // Pump during which stop is raised.
        int stopAtPump;
        // Lines expected before the run stops.
        std::vector<std::string> lines;
        // Files expected in the output folder afterwards.
        std::set<std::string> outputs;
    } cases[]{
        {1, {}, {}},
        {3, {"1... first.wav"}, {"first.wav"}},
        {5, {"1... first.wav", "2... big.wav"}, {"first.wav"}},
    };
    for (const auto& [stopAtPump, lines, outputs] : cases) {
        SCOPED_TRACE(stopAtPump);
        // Each case starts from an empty output folder and a fresh window, so pump counts restart
        // at zero.
        std::filesystem::remove_all(m_out);
        std::filesystem::create_directory(m_out);
        m_window = test::RecordingWindow();
        m_window.onPump = [stopAtPump](test::RecordingWindow& window) {
            // Stop is set only at the chosen pump; the pump count check shows the run acts on it
            // before anything more is read.
            window.stop = window.pumps == stopAtPump;
        };

        EXPECT_EQ(runOn(m_pack, m_out), RunOutcome::Stopped);
        EXPECT_EQ(m_window.pumps, stopAtPump) << "nothing more was read or written";
        // At pump 5 big.wav's line has been shown, yet its partly written output is dropped.
        EXPECT_EQ(m_window.lines, lines);
        EXPECT_EQ(outputNames(), outputs) << "no temporary is left";
        if (!outputs.empty()) {
            EXPECT_EQ(readFileBytes(m_out / "first.wav"), test::expectedOutput(first));
        }
        EXPECT_THAT(m_window.errors, IsEmpty());
    }
}

TEST_F(ExtractEntriesTest, EntriesTooShortForAPrefixAreNotWav) {
    PackBuilder pack;
    // Four bytes are shorter than the 8-byte prefix, so the entry is reported but not written.
    pack.add("tiny.wav", {'R', 'I', 'F', 'F'});

    EXPECT_EQ(run(pack), RunOutcome::Finished);
    EXPECT_THAT(m_window.lines, ElementsAre("1... tiny.wav", "1... Not Wav format (tiny.wav)"));
    EXPECT_THAT(outputNames(), IsEmpty());
}

TEST_F(ExtractEntriesTest, MissingOutputFolderFailsAtTheFirstRiffEntry) {
    PackBuilder pack;
    pack.add("text.txt", test::taggedData("TEXT", 20));
    pack.add("a.wav", test::riffData(20));
    pack.writeTo(m_pack);
    // The output points at a folder that is never created.
    m_out = m_dir / "missing";

    EXPECT_EQ(runOn(m_pack, m_out), RunOutcome::Failed);
    EXPECT_THAT(m_window.lines,
                ElementsAre("1... text.txt", "1... Not Wav format (text.txt)", "2... a.wav"));
    EXPECT_THAT(m_window.errors, ElementsAre(OutputOpenFailedMessage));
}

TEST_F(ExtractEntriesTest, EntriesNotChosenAreSkipped) {
    PackBuilder pack;
    pack.add("a.wav", test::riffData(40, 1));
    pack.add("b.wav", test::riffData(40, 2));
    pack.add("c.wav", test::riffData(40, 3));
    pack.writeTo(m_pack);
    // Built directly so it can carry an entry selection.
    ExtractionRequest request{utf8FromPath(m_pack), utf8FromPath(m_out), 0, {}};
    ASSERT_EQ(request.entries.add("c*"), "");
    // Choices add up: c* picks entry 3 and 1 picks entry 1.
    ASSERT_EQ(request.entries.add("1"), "");

    EXPECT_EQ(ExtractEntries(request, m_window), RunOutcome::Finished);

    // Percents use all three entries as total, so a.wav shows 33.3%; the unchosen b.wav gets a
    // Skipped line and no percent.
    EXPECT_THAT(m_window.events, ElementsAre("pump", "line:1... a.wav", "percent:33.3%", "pump",
                                             "pump", "line:2... Skipped (b.wav)", "pump",
                                             "line:3... c.wav", "percent:100.0%", "pump", "pump"));
    EXPECT_THAT(outputNames(), ElementsAre("a.wav", "c.wav"));
}

TEST_F(ExtractEntriesTest, PackThatCannotBeOpened) {
    EXPECT_EQ(runOn(m_dir / "nothing.fpk", m_out), RunOutcome::Failed);
    EXPECT_THAT(m_window.errors, ElementsAre(PackOpenFailedMessage));
    // Only the starting pump happens before the open fails.
    EXPECT_EQ(m_window.pumps, 1);
}

struct BadPackCase {
    const char* name;
    // Builds the damaged pack for the case.
    std::function<PackBuilder()> make;
    // The single error message the run must show.
    const char* message;
    // Damage the run must report; left default for refused names, where the window receives a
    // default value.
    PackDamage damage = {};
};

void PrintTo(const BadPackCase& value, std::ostream* out) {
    *out << value.name;
}

class RefusesBadPacks : public ExtractEntriesTest,
                        public ::testing::WithParamInterface<BadPackCase> {};

TEST_P(RefusesBadPacks, EndsWithTheMessageOfThePhaseAndLeavesNothingBehind) {
    const PackBuilder pack = GetParam().make();

    EXPECT_EQ(run(pack), RunOutcome::Failed);
    EXPECT_THAT(m_window.errors, ElementsAre(GetParam().message));
    // A damaged pack is no failure of the system's; a refused name reads as the system's own.
    EXPECT_THAT(m_window.errorCodes, ElementsAre(GetParam().message == OutputOpenFailedMessage
                                                     ? refusalError(Refusal::BadName)
                                                     : std::error_code()));
    EXPECT_THAT(m_window.damages, ElementsAre(GetParam().damage));
    EXPECT_THAT(outputNames(), IsEmpty()) << "no output, no temporary file";
    EXPECT_EQ(*readFileBytes(m_pack), pack.bytes()) << "the pack is never touched";
}

// Builds a pack whose only entry is a bare record with the given offset and size.
PackBuilder withRecord(const std::string& name, std::int32_t offset, std::int32_t size) {
    PackBuilder pack;
    pack.addRecord(name, offset, size);
    return pack;
}

// Builds a pack with one well-formed 40-byte RIFF entry, so only its name can be at fault.
PackBuilder withEntry(const std::string& name) {
    PackBuilder pack;
    pack.add(name, test::riffData(40));
    return pack;
}

INSTANTIATE_TEST_SUITE_P(
    Run, RefusesBadPacks,
    ::testing::Values(
        BadPackCase{"CountBeyondDirectory",
                    [] {
                        // One record but a count of two, so record 2 lies outside the directory.
                        PackBuilder pack;
                        pack.add("a.txt", test::taggedData("TEXT", 20));
                        return pack.count(2);
                    },
                    FileAccessErrorMessage,
                    {PackDamage::Kind::RecordOutside, 2}},
        BadPackCase{"DataEndsEarly",
                    [] {
                        // The prefix is there; the pack ends 20 bytes into the 40 claimed.
                        PackBuilder pack;
                        pack.addClaiming("a.wav", test::riffData(20), 40);
                        return pack;
                    },
                    FileAccessErrorMessage,
                    {PackDamage::Kind::EntryOutside, 1}},
        BadPackCase{"PrefixBeyondEnd",
                    [] { return withRecord("a.wav", 1000, 40); },
                    FileAccessErrorMessage,
                    {PackDamage::Kind::EntryOutside, 1}},
        BadPackCase{"NegativeOffset",
                    [] { return withRecord("a.wav", -4, 40); },
                    FileAccessErrorMessage,
                    {PackDamage::Kind::EntryOutside, 1}},
        BadPackCase{"ParentFolderName", [] { return withEntry(".."); }, OutputOpenFailedMessage},
        BadPackCase{"EmptyName", [] { return withEntry(""); }, OutputOpenFailedMessage},
        BadPackCase{"SlashInName", [] { return withEntry("../evil.wav"); },
                    OutputOpenFailedMessage},
        BadPackCase{"BackslashInName", [] { return withEntry("..\\evil.wav"); },
                    OutputOpenFailedMessage},
        BadPackCase{"InvalidCp932", [] { return withEntry("\xFF\xFE.wav"); },
                    OutputOpenFailedMessage}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is not reset between the two runs, so its errors and codes list both refusals in
// order.
TEST_F(ExtractEntriesTest, ExistingOutputsThatMustNotBeReplaced) {
    PackBuilder pack;
    pack.add("locked.wav", test::riffData(40));
    std::ofstream(m_out / "locked.wav") << "keep";
    // Read-only, so replacing it must fail and leave its content in place.
    std::filesystem::permissions(m_out / "locked.wav", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
    EXPECT_EQ(run(pack), RunOutcome::Failed);
    EXPECT_EQ(*readFileBytes(m_out / "locked.wav"), (Bytes{'k', 'e', 'e', 'p'}));

    PackBuilder folderPack;
    folderPack.add("folder.wav", test::riffData(40));
    // A folder under the entry's name must be refused, not removed.
    std::filesystem::create_directory(m_out / "folder.wav");
    EXPECT_EQ(run(folderPack), RunOutcome::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(m_out / "folder.wav"));

    EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage, FileAccessErrorMessage));
    EXPECT_THAT(m_window.errorCodes,
                ElementsAre(refusalError(Refusal::ReadOnly), refusalError(Refusal::IsFolder)));
    // Only the two blockers remain: neither failure left a temporary file.
    EXPECT_THAT(outputNames(), ElementsAre("folder.wav", "locked.wav"));
}

// Right after replacing a file the run looks at the next name before writing there: the same
// refusals hold on that road, with the quickest calls and with the calls every system has.
TEST_F(ExtractEntriesTest, RefusesRightAfterReplacingAFile) {
    // Sets up what blocks the second entry's name: a read-only file, a folder, or a hard link to
    // the pack.
    const auto makeTrap = [&](const std::string& name) {
        const auto path = m_out / name;
        if (name == "locked.wav") {
            std::ofstream(path) << "keep";
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        } else if (name == "folder.wav") {
            std::filesystem::create_directory(path);
        } else {
            // The hard link makes the output name the same file as the pack, which is refused as
            // in use.
            std::filesystem::create_hard_link(m_pack, path);
        }
    };
    int cases = 0;
    // Both FileSystem implementations must refuse the same way.
    for (FileSystem* fileSystem : {&localFileSystem(), &basicLocalFileSystem()}) {
        for (const std::string trap : {"locked.wav", "folder.wav", "pack.wav"}) {
            // A folder of its own for each case: a read-only file stays behind.
            m_out = m_dir / ("out" + std::to_string(++cases));
            std::filesystem::create_directory(m_out);
            // old.wav exists beforehand, so the run replaces a file just before reaching the trap.
            std::ofstream(m_out / "old.wav") << "old";
            PackBuilder pack;
            const Bytes data = test::riffData(40);
            pack.add("old.wav", data);
            pack.add(trap, test::riffData(40));
            pack.writeTo(m_pack);
            // The trap is made after writeTo so the hard link sees the finished pack.
            makeTrap(trap);
            // A fresh window so each case reports exactly one error.
            m_window = {};

            EXPECT_EQ(ExtractEntries({utf8FromPath(m_pack), utf8FromPath(m_out), 0}, m_window,
                                     *fileSystem),
                      RunOutcome::Failed)
                << trap;
            EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage)) << trap;
            const Refusal refusal = trap == "locked.wav"   ? Refusal::ReadOnly
                                    : trap == "folder.wav" ? Refusal::IsFolder
                                                           : Refusal::InUse;
            EXPECT_THAT(m_window.errorCodes, ElementsAre(refusalError(refusal))) << trap;
            // old.wav's replacement, done before the failure, stays in place.
            EXPECT_EQ(*readFileBytes(m_out / "old.wav"), test::expectedOutput(data));
            EXPECT_THAT(outputNames(), UnorderedElementsAre(trap, "old.wav"))
                << "no temporary left";
            // The pack is unchanged even when linked under an output name.
            EXPECT_EQ(*readFileBytes(m_pack), pack.bytes());
        }
    }
}

TEST_F(ExtractEntriesTest, NeverReplacesThePackItself) {
    PackBuilder pack;
    // The entry bears the pack's name, so both runs below would write onto the pack itself.
    pack.add("sounds.fpk", test::riffData(40));
    pack.writeTo(m_pack);
    const Bytes original = pack.bytes();

    // The pack's own folder as output, then a link to the pack in the output folder.
    EXPECT_EQ(ExtractEntries({utf8FromPath(m_pack), utf8FromPath(m_dir.path()), 0}, m_window),
              RunOutcome::Failed);
    std::error_code noLinks;
    // The error-code overload lets the test skip instead of failing where links cannot be made.
    std::filesystem::create_symlink(m_pack, m_out / "sounds.fpk", noLinks);
    if (noLinks)
        GTEST_SKIP() << "no symbolic links here (Windows without developer mode, or MinGW)";
    EXPECT_EQ(runOn(m_pack, m_out), RunOutcome::Failed);

    // Both refusals, through the pack's own folder and through the link, report InUse.
    EXPECT_THAT(m_window.errors, ElementsAre(FileAccessErrorMessage, FileAccessErrorMessage));
    EXPECT_THAT(m_window.errorCodes,
                ElementsAre(refusalError(Refusal::InUse), refusalError(Refusal::InUse)));
    EXPECT_EQ(*readFileBytes(m_pack), original);
    // The link itself is left as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(m_out / "sounds.fpk"));
}

TEST_F(ExtractEntriesTest, ReplacesALinkRatherThanItsTarget) {
    const auto target = m_dir / "target.wav";
    std::ofstream(target) << "target";
    std::error_code noLinks;
    std::filesystem::create_symlink(target, m_out / "link.wav", noLinks);
    if (noLinks)
        GTEST_SKIP() << "no symbolic links here (Windows without developer mode, or MinGW)";
    PackBuilder pack;
    const Bytes data = test::riffData(40);
    pack.add("link.wav", data);

    EXPECT_EQ(run(pack), RunOutcome::Finished);
    // The link is replaced by a plain file holding the output.
    EXPECT_FALSE(std::filesystem::is_symlink(m_out / "link.wav"));
    EXPECT_EQ(*readFileBytes(m_out / "link.wav"), test::expectedOutput(data));
    // The link's target keeps its content.
    EXPECT_EQ(*readFileBytes(target), (Bytes{'t', 'a', 'r', 'g', 'e', 't'}));
}

TEST(ProgressTextTest, PercentHasOneDecimalAndAPoint) {
    // Rounded to one decimal: 2/3 is 66.666… and shows 66.7.
    EXPECT_EQ(percentText(1, 3), "33.3%");
    EXPECT_EQ(percentText(2, 3), "66.7%");
    EXPECT_EQ(percentText(3, 3), "100.0%");
    EXPECT_EQ(percentText(1, 4), "25.0%");
    // The largest int32 values still give 100.0%.
    EXPECT_EQ(percentText(2147483647, 2147483647), "100.0%");
    // 21474837 of 2147483647 is just over one percent and shows 1.0%.
    EXPECT_EQ(percentText(21474837, 2147483647), "1.0%");
}

} // namespace
} // namespace echorift
