#include "cli/CommandLine.h"
#include "cli/ConsoleProgress.h"
#include "cli/ExtractCommand.h"
#include "cli/TerminalText.h"
#include "platform/SystemReason.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace echorift {
namespace {

struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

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

INSTANTIATE_TEST_SUITE_P(ExtractCommand, TrimsOutputFolder,
                         ::testing::Values(TextCase{"Slash", "out/", "out"},
                                           TextCase{"OnlyOnce", "out//", "out/"},
                                           TextCase{"RootBecomesEmpty", "/", ""},
                                           TextCase{"NoSeparator", ".", "."}),
                         [](const auto& info) { return std::string(info.param.name); });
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

TEST(ConsoleProgress, LinesShowsAPendingLineBeforeTheFailureWithItsFileAndReason) {
    std::ostringstream both;
    ConsoleProgress progress(
        ConsoleProgress::Style::Lines, both, both, [] { return false; }, [] { return 0; });
    progress.runStarted(3);
    progress.setEntryLine("3... c.wav");
    progress.setPercent("100.0%");
    const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
    progress.showFileError("書き込み先ファイルがオープンできません。", "out/c\x1b.wav", full);
    progress.finish();
    EXPECT_EQ(both.str(), "100.0% 3... c.wav\nechorift-cli: out/c\\x1b.wav: "
                          "書き込み先ファイルがオープンできません。 (" +
                              reasonText(full) + ")\n");
}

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
    EXPECT_EQ(buffer.syncs, 2) << "at 0 ms and at 60 ms";
    EXPECT_EQ(buffer.str(), "1... a.wav\n2... b.wav\n3... c.wav\n") << "every line, in order";
    progress.finish();
    EXPECT_EQ(buffer.syncs, 3);
}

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

} // namespace
} // namespace echorift
