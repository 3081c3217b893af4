/*
 * Tests the CLI's text and progress helpers in-process, without starting a child. The control
 * escaping, output-folder trimming, exception catching, column counting and cutting, and the batch
 * line helpers each get their own cases. ConsoleProgress is given string streams, cancel and stop
 * callbacks, a redraw interval and sometimes a clock of its own, so every byte it writes and every
 * flush can be checked. One test runs runBatchExtract with a clock that never moves, to count its
 * redraws. Parameterized suites name each case through PrintTo and a name generator.
 */
#include "cli/BatchCommand.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleProgress.h"
#include "cli/ExtractCommand.h"
#include "cli/TerminalText.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"

#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/TickingClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace echorift {
namespace {

// `name` becomes part of the gtest test name, so it may hold only letters, digits and underscores.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of its bytes.
void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.name;
}

class EscapesControls : public ::testing::TestWithParam<TextCase> {};

TEST_P(EscapesControls, KeepsEverythingElse) {
    EXPECT_EQ(escapeControls(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TerminalText, EscapesControls,
                         ::testing::Values(TextCase{"Plain", "voice.wav", "voice.wav"},
                                           TextCase{"Japanese", "ミの音.wav", "ミの音.wav"},
                                           TextCase{"EscapeSequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
                                           TextCase{"TabAndNewline", "a\tb\n", "a\\x09b\\x0a"},
                                           TextCase{"Delete", "a\x7f", "a\\x7f"},
                                           TextCase{"C1Csi",
                                                    "a\xc2\x9b"
                                                    "2J",
                                                    "a\\u009b2J"},
                                           TextCase{"NoBreakSpaceStays", "a\xc2\xa0z",
                                                    "a\xc2\xa0z"},
                                           TextCase{"LoneLeadByteAtEnd", "a\xc2", "a\xc2"}),
                         [](const auto& info) { return std::string(info.param.name); });

class TrimsOutputFolder : public ::testing::TestWithParam<TextCase> {};

TEST_P(TrimsOutputFolder, RemovesOneTrailingSeparator) {
    EXPECT_EQ(outputFolderFromArgument(GetParam().input), GetParam().expected);
}

#ifdef _WIN32
// Both separate folders on Windows.
const TextCase backslashCases[]{{"Backslash", "out\\", "out"},
                                {"DriveRoot", "C:\\", "C:"},
                                {"BackslashOnlyOnce", "out\\\\", "out\\"},
                                {"SlashAfterBackslash", "out\\/", "out\\"}};
#else
// Only "/" separates folders here: a backslash is part of a name.
const TextCase backslashCases[]{{"Backslash", "out\\", "out\\"},
                                {"DriveRoot", "C:\\", "C:\\"},
                                {"SlashAfterBackslash", "out\\/", "out\\"}};
#endif

// Exactly one trailing "/" is removed, so "out//" keeps one and "/" becomes empty.
INSTANTIATE_TEST_SUITE_P(ExtractCommand, TrimsOutputFolder,
                         ::testing::Values(TextCase{"Slash", "out/", "out"},
                                           TextCase{"OnlyOnce", "out//", "out/"},
                                           TextCase{"RootBecomesEmpty", "/", ""},
                                           TextCase{"NoSeparator", ".", "."}),
                         [](const auto& info) { return std::string(info.param.name); });
// The backslash cases differ by platform, so each build instantiates its own list.
INSTANTIATE_TEST_SUITE_P(OnThisSystem, TrimsOutputFolder, ::testing::ValuesIn(backslashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, NoExceptionGetsPastAndOutOfMemoryIsSaid) {
    const struct {
        std::function<int()> command;
        int status;
        std::string err;
    } cases[]{
        {[] { return 2; }, 2, ""},
        {[]() -> int { throw std::bad_alloc(); }, 1, "echorift-cli: メモリが不足しています。\n"},
        {[]() -> int { throw std::runtime_error("broken"); }, 1,
         "echorift-cli: 予期しないエラーです: broken\n"},
        {[]() -> int { throw 7; }, 1, "echorift-cli: 予期しないエラーです: ?\n"},
    };
    for (const auto& [command, status, message] : cases) {
        SCOPED_TRACE(message);
        std::ostringstream err;
        EXPECT_EQ(runCatchingEverything(command, err), status);
        EXPECT_EQ(err.str(), message);
    }
}

// One stream takes both out and err, so the order of the two shows in the text. The pending entry
// line, with its percent, comes out before the failure. The ESC in the path is escaped, and the
// reason follows in parentheses.
TEST(ConsoleProgress, LinesShowsAPendingLineBeforeTheFailureWithItsFileAndReason) {
    std::ostringstream both;
    ConsoleProgress progress(
        ConsoleProgress::Style::Lines, both, both, [] { return false; }, [] { return 0; });
    progress.runStarted(3);
    progress.setEntryLine("3... c.wav");
    progress.setPercent("100.0%");
    const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
    progress.showFileError("書き込み先ファイルがオープンできません。", "out/c\x1b.wav", full, {});
    progress.finish();
    EXPECT_EQ(both.str(), "100.0% 3... c.wav\nechorift-cli: out/c\\x1b.wav: "
                          "書き込み先ファイルがオープンできません。 (" +
                              reasonText(full) + ")\n");
}

// Interval 0 lets every pump redraw. Each redraw starts with a carriage return and the count out
// of 12, and ends with ESC[K to erase the rest of the old line. The second of two pumps with no
// change in between draws nothing. The percent stays after the entry line changes, and finish ends
// the line.
TEST(ConsoleProgress, RedrawnKeepsOneLineAndEndsIt) {
    std::ostringstream out;
    std::ostringstream err;
    bool cancel = false;
    ConsoleProgress progress(
        ConsoleProgress::Style::Redrawn, out, err, [&] { return cancel; }, [] { return 0; },
        std::chrono::milliseconds(0));
    progress.runStarted(12);
    progress.setEntryLine("1... Skipped (a\x1b.wav)");
    progress.pumpEvents();
    progress.setEntryLine("10... b.wav");
    progress.setPercent("83.3%");
    progress.pumpEvents();
    progress.pumpEvents();
    progress.setEntryLine("10... Not Wav format (b.wav)");
    progress.pumpEvents();
    cancel = true;
    EXPECT_TRUE(progress.cancelRequested());
    progress.finish();
    EXPECT_EQ(out.str(), "\r1/12  1... Skipped (a\\x1b.wav)\x1b[K"
                         "\r10/12  10... b.wav  83.3%\x1b[K"
                         "\r10/12  10... Not Wav format (b.wav)  83.3%\x1b[K\n");
    EXPECT_EQ(err.str(), "");
}

TEST(ConsoleProgress, LinesAreFlushedOncePerIntervalOfItsClock) {
    // Counts the flushes that reach it.
    struct CountingBuffer : std::stringbuf {
        int syncs = 0;
        int sync() override {
            ++syncs;
            return 0;
        }
    } buffer;
    std::ostream out(&buffer);
    RunClock::time_point time{};
    ConsoleProgress progress(
        ConsoleProgress::Style::Lines, out, out, [] { return false; }, [] { return 0; },
        std::chrono::milliseconds(50), [&time] { return time; });
    progress.runStarted(3);
    for (const char* line : {"1... a.wav", "2... b.wav", "3... c.wav"}) {
        progress.setEntryLine(line);
        progress.pumpEvents();
        time += std::chrono::milliseconds(30);
    }
    // The clock reads 0, 30 and 60 ms at the three pumps. 30 is less than the 50 ms interval since
    // the flush at 0, so only 0 and 60 flush.
    EXPECT_EQ(buffer.syncs, 2) << "at 0 ms and at 60 ms";
    EXPECT_EQ(buffer.str(), "1... a.wav\n2... b.wav\n3... c.wav\n") << "every line, in order";
    progress.finish();
    // finish flushes once more, whatever the interval.
    EXPECT_EQ(buffer.syncs, 3);
}

// With an hour's interval, the first line is drawn at once and the next two pumps come too soon.
// finish still draws the last state.
TEST(ConsoleProgress, RedrawnSkipsRedrawsWithinTheIntervalButNotTheLast) {
    std::ostringstream out;
    ConsoleProgress progress(
        ConsoleProgress::Style::Redrawn, out, out, [] { return false; }, [] { return 0; },
        std::chrono::hours(1));
    progress.runStarted(3);
    for (const char* line : {"1... a.wav", "2... b.wav", "3... c.wav"}) {
        progress.setEntryLine(line);
        progress.pumpEvents();
    }
    progress.finish();
    EXPECT_EQ(out.str(), "\r1/3  1... a.wav\x1b[K\r3/3  3... c.wav\x1b[K\n");
}

struct ColumnsCase {
    const char* name;
    std::u16string text;
    int columns;
};

void PrintTo(const ColumnsCase& value, std::ostream* out) {
    *out << value.name;
}

class CountsTerminalColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(CountsTerminalColumns, WideTwiceCombiningNever) {
    EXPECT_EQ(terminalColumns(GetParam().text), GetParam().columns);
}

// Wide characters count 2, half-width kana 1 and a combining mark 0. A surrogate pair is one wide
// character: 2 + 1 for "!" gives 3.
INSTANTIATE_TEST_SUITE_P(TerminalText, CountsTerminalColumns,
                         ::testing::Values(ColumnsCase{"Ascii", u"voice.wav", 9},
                                           ColumnsCase{"Kana", u"ミの音", 6},
                                           ColumnsCase{"FullWidthDigits", u"１２", 4},
                                           ColumnsCase{"HalfWidthKana", u"ｱｲ", 2},
                                           ColumnsCase{"CombiningMark", u"e\u0301", 1},
                                           ColumnsCase{"SurrogatePair", u"\U00020B9F!", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalText, CutToColumnsSplitsNoWideCharacterNorSurrogatePair) {
    // At 5 columns, "ab" takes 2 and 音 brings it to 4, and 声 would make 6. At 3, 音 would make 4.
    // At 2, the wide pair would make 3.
    EXPECT_EQ(cutToColumns(u"ab音声", 5), u"ab音");
    EXPECT_EQ(cutToColumns(u"ab音声", 3), u"ab");
    EXPECT_EQ(cutToColumns(u"a\U00020B9F", 2), u"a");
    EXPECT_EQ(cutToColumns(u"abc", 9), u"abc");
}

struct RedrawnCase {
    const char* name;
    int columns;
    std::string expected;
};

void PrintTo(const RedrawnCase& value, std::ostream* out) {
    *out << value.name;
}

class RedrawnPackLine : public ::testing::TestWithParam<RedrawnCase> {};

// Pack index 1 is shown as "[2]". The line must stay strictly narrower than the terminal, and 0
// columns means the width is unknown and nothing is cut.
TEST_P(RedrawnPackLine, NeverReachesTheTerminalsLastColumn) {
    PackStatus status;
    status.state = PackState::Running;
    status.entryCount = 1500;
    status.entryLine = "1234... 効果音_とても長い名前の音声.wav";
    status.percent = "45%";
    const std::string line = redrawnPackLine(1, status, GetParam().columns);
    EXPECT_EQ(line, GetParam().expected);
    if (GetParam().columns > 0) {
        EXPECT_LT(terminalColumns(pathFromUtf8(line).u16string()), GetParam().columns);
    }
}

// At 50 columns, the name loses its middle to an ellipsis and keeps its end with the extension. At
// 26, only the 25-column head with the entry index fits. At 12, the head itself is cut to 11
// columns.
INSTANTIATE_TEST_SUITE_P(
    Batch, RedrawnPackLine,
    ::testing::Values(RedrawnCase{"UnknownWidth", 0,
                                  "  [2] 1234/1500  1234... 効果音_とても長い名前の音声.wav  45%"},
                      RedrawnCase{"Fits", 80,
                                  "  [2] 1234/1500  1234... 効果音_とても長い名前の音声.wav  45%"},
                      RedrawnCase{"NameCutInItsMiddle", 50,
                                  "  [2] 1234/1500  1234... 効果音_と\u2026音声.wav  45%"},
                      RedrawnCase{"RoomForTheIndexOnly", 26, "  [2] 1234/1500  1234... "},
                      RedrawnCase{"NarrowerThanTheHead", 12, "  [2] 1234/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchRedraw, AClockThatStandsStillRedrawsOnlyAsPacksStart) {
    test::TempDir dir;
    constexpr int EntryCount = 2000;
    test::PackBuilder builder;
    builder.add("1.wav", test::riffData(4000));
    for (int i = 2; i <= EntryCount; ++i)
        builder.addRecord(std::to_string(i) + ".wav", 4 + 24 * EntryCount, 4000);
    for (const char* name : {"a.fpk", "b.fpk"})
        builder.writeTo(dir / name);

    // A tick of zero means the time never advances, so the 1 ms interval never passes after the
    // first redraw.
    test::TickingClock clock{.tick = RunClock::duration::zero()};
    std::ostringstream out;
    std::ostringstream err;
    const int status = runBatchExtract({(dir / "a.fpk").string(), (dir / "b.fpk").string()},
                                       (dir / "out").string(), false, {.jobs = 1},
                                       {.style = ConsoleProgress::Style::Redrawn,
                                        .out = out,
                                        .err = err,
                                        .cancel = [] { return false; },
                                        .stopSignal = [] { return 0; },
                                        .interval = std::chrono::milliseconds(1),
                                        .clock = clock.reader(),
                                        .columns = [] { return 60; }});
    EXPECT_EQ(status, 0);
    // Each redraw takes the lines of the one before away first.
    const std::string text = out.str();
    // ESC[nA moves the cursor up over the previous picture, so each match is one redraw.
    const std::regex erase("\x1b\\[[0-9]+A");
    const auto erases = std::distance(std::sregex_iterator(text.begin(), text.end(), erase),
                                      std::sregex_iterator());
    // At most: the first picture, the second pack's start, the end.
    EXPECT_LE(erases, 3);
}

} // namespace
} // namespace echorift
