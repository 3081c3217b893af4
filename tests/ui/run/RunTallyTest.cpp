/*
 * Checks that a tally listening to an extraction run builds the right status line and fills a
 * progress fraction that never goes back. Each parametrized case writes a pack from a list of
 * entry kinds and builds a request with its skip count and chosen indexes. It then runs
 * ExtractEntries with the tally as listener. A hook on the recording window samples the fraction
 * at every pump and can raise the window's cancel flag. Two plain tests cover a pack that cannot
 * be opened and the fraction's arithmetic inside an entry.
 */
#include "ui/run/RunTally.h"
#include "support/PackBuilder.h"
#include "support/RecordingWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {
namespace {

/// One entry of a case's pack.
enum class Entry { Wav, Text, PastTheEnd, End };

// One pack layout with its request settings and expected ending. Fields left out keep their
// defaults: no skip, no chosen indexes, no abort, and a full bar of 1.
struct TallyCase {
    const char* name;
    std::vector<Entry> entries;
    // Passed in the request. With Wav, Text, Wav and 2 skipped, only the third entry is written
    // and counted, so the status says 1.
    std::int32_t nSkip = 0;
    // Handed one by one to the request's entry list. With {2, 4} out of four entries, the status
    // counts 2 files.
    std::vector<std::int32_t> chosen = {};
    /// The abort is pressed while this entry (from 1) is in hand; 0 for never.
    std::size_t abortInEntry = 0;
    std::u16string status;
    /// The bar once the run ended.
    double finalFraction = 1;
};

void PrintTo(const TallyCase& value, std::ostream* out) {
    *out << value.name;
}

class TalliedRun : public ::testing::TestWithParam<TallyCase> {};

TEST_P(TalliedRun, SaysHowTheRunEndedAndFillsTheBarAsItGoes) {
    const TallyCase& c = GetParam();
    test::TempDir folder;
    test::PackBuilder pack;
    // Every entry is named eN.wav, counting from 1, whatever its content. The not-WAV count in the
    // status therefore comes from the data, not from the name.
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const std::string name = "e" + std::to_string(i + 1) + ".wav";
        switch (c.entries[i]) {
        case Entry::Wav:
            pack.add(name, test::riffData(40));
            break;
        case Entry::Text:
            pack.add(name, test::taggedData("TEXT", 40));
            break;
        case Entry::PastTheEnd:
            // A record placed far beyond this small pack. The run fails in that entry, and the bar
            // keeps only the entries finished before it: 1 of 3 in FailedInAnEntry.
            pack.addRecord(name, 1 << 20, 40);
            break;
        case Entry::End:
            // A record of size 0 ends the run without failure. In Wav, End, Wav the status says
            // one file was written and the bar stops at 1/3.
            pack.addRecord(name, 0, 0);
            break;
        }
    }
    pack.writeTo(folder / "p.fpk");
    // The pack and the output share the temporary folder. The empty braces leave the chosen list
    // empty until the loop below fills it.
    ExtractionRequest request{(folder / "p.fpk").string(), folder.path().string(), c.nSkip, {}};
    for (const std::int32_t index : c.chosen)
        request.entries.addIndex(index);

    test::RecordingWindow shown;
    RunTally tally(request, shown);
    std::vector<double> fractions;
    // Each pump samples the bar. Lines only grow, so once the window holds abortInEntry lines the
    // cancel flag stays raised. With 2 of four entries, the second entry is still finished, so the
    // status names 2 and the bar ends at 2 / 4 = 0.5.
    shown.onPump = [&](test::RecordingWindow& window) {
        fractions.push_back(tally.runFraction());
        window.cancel = c.abortInEntry > 0 && window.lines.size() >= c.abortInEntry;
    };
    // Everything the window records passes through the tally, which is the listener of the whole
    // extraction.
    const RunOutcome outcome = ExtractEntries(request, tally);

    // summary joins the outcome ExtractEntries returns with the counts the tally kept.
    EXPECT_EQ(runStatusText(tally.summary(outcome)), c.status);
    EXPECT_DOUBLE_EQ(tally.runFraction(), c.finalFraction);
    for (std::size_t i = 1; i < fractions.size(); ++i)
        EXPECT_LE(fractions[i - 1], fractions[i]) << "the bar never goes back";
    EXPECT_FALSE(shown.events.empty()) << "every call reaches the window shown";
}

INSTANTIATE_TEST_SUITE_P(
    RunTally, TalliedRun,
    ::testing::Values(
        TallyCase{.name = "AllWritten",
                  .entries = {Entry::Wav, Entry::Wav, Entry::Wav},
                  .status = u"完了: 3 個のファイルを書き出しました"},
        TallyCase{.name = "SomeNotWav",
                  .entries = {Entry::Wav, Entry::Text, Entry::Wav, Entry::Text},
                  .status = u"完了: 2 個のファイルを書き出しました（2 個は WAV ではありません）"},
        TallyCase{.name = "NoWavAtAll",
                  .entries = {Entry::Text},
                  .status = u"完了: 0 個のファイルを書き出しました（1 個は WAV ではありません）"},
        TallyCase{.name = "SkippedAreNotCounted",
                  .entries = {Entry::Wav, Entry::Text, Entry::Wav},
                  .nSkip = 2,
                  .status = u"完了: 1 個のファイルを書き出しました"},
        TallyCase{.name = "EndedByARecordOfSize0",
                  .entries = {Entry::Wav, Entry::End, Entry::Wav},
                  .status = u"完了: 1 個のファイルを書き出しました",
                  .finalFraction = 1.0 / 3},
        TallyCase{.name = "ChosenEntries",
                  .entries = {Entry::Wav, Entry::Wav, Entry::Wav, Entry::Wav},
                  .chosen = {2, 4},
                  .status = u"完了: 2 個のファイルを書き出しました"},
        TallyCase{.name = "AbortedFinishesTheEntryInHand",
                  .entries = {Entry::Wav, Entry::Wav, Entry::Wav, Entry::Wav},
                  .abortInEntry = 2,
                  .status = u"中断しました: 2 個目まで書き出しました",
                  .finalFraction = 0.5},
        TallyCase{.name = "AbortedAfterSkippedEntries",
                  .entries = {Entry::Wav, Entry::Wav, Entry::Wav, Entry::Wav},
                  .nSkip = 2,
                  .abortInEntry = 3,
                  .status = u"中断しました: 3 個目まで書き出しました",
                  .finalFraction = 0.5},
        TallyCase{.name = "FailedInAnEntry",
                  .entries = {Entry::Wav, Entry::PastTheEnd, Entry::Wav},
                  .status = u"失敗しました（2 個目）: ファイルアクセスエラーです。",
                  .finalFraction = 1.0 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing pack fails before any entry. The status therefore names no entry, and the window gets
// exactly one error.
TEST(RunTally, APackThatCannotBeOpenedNamesNoEntry) {
    test::TempDir folder;
    const ExtractionRequest request{(folder / "missing.fpk").string(), folder.path().string()};
    test::RecordingWindow shown;
    RunTally tally(request, shown);
    EXPECT_EQ(runStatusText(tally.summary(ExtractEntries(request, tally))),
              u"失敗しました: ファイルがオープンできません。");
    EXPECT_EQ(shown.errors.size(), 1u);
}

// Drives the listener calls by hand. After runStarted(4), half of entry 1 gives (0 + 50/100) / 4 =
// 0.125. Once entry 1 finishes, a quarter of entry 2 gives (1 + 100/400) / 4 = 0.3125.
TEST(RunTally, TheBarCountsTheFractionOfTheEntryInHand) {
    const ExtractionRequest request{"p.fpk", "out", 0, {}};
    test::RecordingWindow shown;
    RunTally tally(request, shown);
    tally.runStarted(4);
    tally.entryStarted(1, true);
    tally.entryProgress(50, 100);
    EXPECT_DOUBLE_EQ(tally.runFraction(), 0.125);
    tally.entryFinished();
    tally.entryStarted(2, true);
    tally.entryProgress(100, 400);
    EXPECT_DOUBLE_EQ(tally.runFraction(), 0.3125);
}

} // namespace
} // namespace echorift
