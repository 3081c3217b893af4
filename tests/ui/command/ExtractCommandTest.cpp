#include "ui/command/ExtractCommand.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/RecordingStartWindow.h"
#include "support/TempDir.h"
#include "ui/command/OutputFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace echorift {
namespace {

const std::u16string NoPath = u"Error: ターゲットファイル名を入力してください。";
const std::u16string Missing = u"Error: ターゲットファイルが見つかりません。";
const std::u16string NoData = u"Error: ターゲットファイルにはデータがありません。";
const std::u16string Confirm = u"Confirm: 音声ファイルを取り出します。\r開始してもよろしいですか？";
const std::u16string MakeFolder = u"Question: 出力先フォルダがありません。作成しますか？";

/// The separator an output folder loses on this system, and the one it keeps.
const std::u16string Sep = HostSeparatorRules == SeparatorRules::Windows ? u"\\" : u"/";
const std::u16string OtherSep = HostSeparatorRules == SeparatorRules::Windows ? u"/" : u"\\";

/// A pack of one byte, an empty file, the program's own folder and their folder; `fill` puts
/// their paths for `<pack>`, `<empty>`, `<own>` and `<dir>` into a text.
struct Files {
    Files() {
        std::ofstream(pack, std::ios::binary) << 'x';
        std::ofstream(empty, std::ios::binary).flush();
        std::filesystem::create_directory(own);
    }
    std::u16string fill(std::u16string text) const {
        for (const auto& [token, path] :
             {std::pair{u"<pack>", pack}, std::pair{u"<empty>", empty}, std::pair{u"<own>", own},
              std::pair{u"<dir>", folder.path()}}) {
            const std::u16string name(token);
            for (std::size_t at = text.find(name); at != std::u16string::npos;
                 at = text.find(name, at))
                text.replace(at, name.size(), path.u16string());
        }
        return text;
    }
    test::TempDir folder;
    std::filesystem::path pack = folder / "voice.fpk";
    std::filesystem::path empty = folder / "empty.fpk";
    std::filesystem::path own = folder / "own";
};

/// A window that writes down what the command does with it, in order, and answers its
/// confirmation from the script.
class RecordingCommandWindow final : public test::RecordingStartWindow<CommandWindow> {
public:
    RecordingCommandWindow() : RecordingStartWindow(u"Text2") {}

    std::u16string Text1;
    std::function<void()> duringRun;
    RunSummary summary;

    std::vector<ExtractionRequest> runs;

    std::u16string packPath() const override { return Text1; }
    void focusPackPath() override { events.push_back(u"focus Text1"); }
    void setRunning(bool running) override {
        events.push_back(running ? u"input off" : u"input on");
    }
    RunSummary startRun(const ExtractionRequest& request) override {
        events.push_back(u"run");
        runs.push_back(request);
        if (duringRun)
            duringRun();
        return summary;
    }
    void showStatus(std::u16string_view text) override {
        events.push_back(u"status: " + std::u16string(text));
    }
    void raise() override { events.push_back(u"raise"); }
};

/// The run a case expects: its pack and folder as texts of the case, and its skip count.
struct ExpectedRun {
    std::u16string src;
    std::u16string OutDir;
    std::int32_t nSkip = 0;
};

struct CommandCase {
    const char* name;
    std::u16string Text1 = u"<pack>";
    std::u16string Text2 = u"<dir>";
    bool Check1 = false;
    std::u16string Text3 = u"0";
    /// Entries chosen in the contents window; none is the extract button.
    std::vector<std::int32_t> chosen = {};
    MessageAnswer answer = MessageAnswer::Ok;
    MessageAnswer makeFolderAnswer = MessageAnswer::Ok;
    std::function<void()> duringRun = {};
    RunSummary summary = {};
    std::vector<std::u16string> events = {};
    std::optional<ExpectedRun> run = std::nullopt;
};

void PrintTo(const CommandCase& value, std::ostream* out) {
    *out << value.name;
}

/// A pack path that does not pass its check: its message, the focus on the field, nothing else.
CommandCase failedCheck(const char* name, std::u16string Text1, const std::u16string& message) {
    return {.name = name, .Text1 = std::move(Text1), .events = {message, u"focus Text1"}};
}

/// The reason each system gives for a failure, in brackets.
std::u16string reason(std::errc posix, int windows) {
#ifdef _WIN32
    static_cast<void>(posix);
    const std::error_code error(windows, std::system_category());
#else
    static_cast<void>(windows);
    const std::error_code error = std::make_error_code(posix);
#endif
    std::u16string text = u"(";
    text += pathFromUtf8(reasonText(error)).u16string();
    return text + u')';
}

/// A pack path at which no pack opens: the message names the path and the system's reason.
CommandCase unopenedPack(const char* name, const std::u16string& Text1,
                         const std::u16string& reason) {
    return failedCheck(name, Text1, Missing + u"\n" + Text1 + u"\n" + reason);
}

/// What a confirmed run that returns does, around the message of what it threw, if any, and
/// the status line it ends with.
std::vector<std::u16string>
ranToItsEnd(const std::u16string& thrown = {},
            const std::u16string& status = u"完了: 0 個のファイルを書き出しました") {
    std::vector<std::u16string> events{Confirm, u"input off", u"run"};
    if (!thrown.empty())
        events.push_back(u"Error: " + thrown);
    events.insert(events.end(), {u"input on", u"status: " + status, u"raise"});
    return events;
}

/// A confirmed run of the extract button over `<pack>`, with the folder and count it gets.
CommandCase confirmed(const char* name, std::u16string Text2, std::u16string OutDir,
                      bool Check1 = false, std::u16string Text3 = u"0", std::int32_t nSkip = 0) {
    return {.name = name,
            .Text2 = std::move(Text2),
            .Check1 = Check1,
            .Text3 = std::move(Text3),
            .events = ranToItsEnd(),
            .run = ExpectedRun{u"<pack>", std::move(OutDir), nSkip}};
}

/// A confirmed run into a folder that was missing and made for it.
CommandCase madeFolder(const char* name, std::u16string Text2) {
    std::vector<std::u16string> events = ranToItsEnd();
    events.insert(events.begin() + 1, MakeFolder);
    const std::u16string OutDir = Text2;
    return {.name = name,
            .Text2 = std::move(Text2),
            .events = std::move(events),
            .run = ExpectedRun{u"<pack>", OutDir}};
}

/// A confirmed run that throws, and the message the user gets for it.
CommandCase throwing(const char* name, std::function<void()> raise, const std::u16string& shown) {
    return {.name = name,
            .duringRun = std::move(raise),
            .events = ranToItsEnd(shown, u"失敗しました: " + shown),
            .run = ExpectedRun{u"<pack>", u"<dir>"}};
}

/// A confirmed run that ends as `summary` says, and the status line that tells it.
CommandCase ended(const char* name, RunSummary summary, const std::u16string& status) {
    return {.name = name,
            .summary = std::move(summary),
            .events = ranToItsEnd({}, status),
            .run = ExpectedRun{u"<pack>", u"<dir>"}};
}

class ExtractCommandFlow : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ExtractCommandFlow, ChecksConfirmsRunsAndGivesTheWindowBack) {
    const CommandCase& c = GetParam();
    const Files files;
    RecordingCommandWindow window;
    window.Text1 = files.fill(c.Text1);
    window.folder = files.fill(c.Text2);
    window.ownFolder = files.fill(u"<own>");
    window.confirmAnswer = c.answer;
    window.makeFolderAnswer = c.makeFolderAnswer;
    window.duringRun = c.duringRun;
    window.summary = c.summary;
    EntrySelection chosen;
    for (const std::int32_t index : c.chosen)
        chosen.addIndex(index);

    runExtractCommand(window, c.chosen.empty() ? skipCountToRun(c.Check1, c.Text3) : 0, chosen);

    // Every press first takes the last run's status away: it no longer tells of the fields.
    std::vector<std::u16string> expected{u"status: "};
    for (const std::u16string& event : c.events)
        expected.push_back(files.fill(event));
    EXPECT_EQ(window.events, expected);
    ASSERT_EQ(window.runs.size(), c.run ? 1u : 0u);
    if (!c.run)
        return;
    const ExtractionRequest& run = window.runs[0];
    EXPECT_EQ(run.src, utf8FromPath(files.fill(c.run->src)));
    EXPECT_EQ(run.OutDir, utf8FromPath(files.fill(c.run->OutDir)));
    EXPECT_EQ(run.nSkip, c.run->nSkip);
    EXPECT_TRUE(std::filesystem::is_directory(pathFromUtf8(run.OutDir)));
    EXPECT_EQ(run.entries.takesEverything(), c.chosen.empty());
    for (const std::int32_t index : c.chosen)
        EXPECT_TRUE(run.entries.chooses(index, "a.wav")) << index;
}

INSTANTIATE_TEST_SUITE_P(
    ExtractCommand, ExtractCommandFlow,
    ::testing::Values(
        failedCheck("EmptyPath", u"", NoPath),
        // Windows' codes: 2 file not found, 5 access denied, 123 invalid name.
        unopenedPack("MissingFile", u"<dir>/missing.fpk",
                     reason(std::errc::no_such_file_or_directory, 2)),
        unopenedPack("FolderAsPack", u"<dir>", reason(std::errc::is_a_directory, 5)),
        unopenedPack("QuotedPath", u"\"<pack>\"",
                     reason(std::errc::no_such_file_or_directory, 123)),
        unopenedPack("Wildcard", u"<dir>/*.fpk", reason(std::errc::no_such_file_or_directory, 123)),
        failedCheck("EmptyFile", u"<empty>", NoData),
        CommandCase{.name = "Cancelled", .answer = MessageAnswer::Cancel, .events = {Confirm}},
        // The output folder.
        confirmed("Folder", u"<dir>", u"<dir>"),
        confirmed("TrailingSeparatorDropped", u"<dir>" + Sep, u"<dir>"),
        confirmed("TrimmedThenOneSeparatorDropped", u"  <dir>" + Sep + Sep + u" ", u"<dir>" + Sep),
        HostSeparatorRules == SeparatorRules::Windows
            ? confirmed("OtherSeparatorStays", u"<dir>" + OtherSep, u"<dir>" + OtherSep)
            : madeFolder("OtherSeparatorStays", u"<dir>" + OtherSep),
        confirmed("EmptyIsTheDefaultFolder", u"", u"<own>"),
        confirmed("SpacesAreTheDefaultFolder", u"   ", u"<own>"),
        // A missing output folder is made when the user wants it.
        madeFolder("MissingFolderMade", u"<dir>/new/deeper"),
        CommandCase{.name = "MissingFolderNotWanted",
                    .Text2 = u"<dir>/new",
                    .makeFolderAnswer = MessageAnswer::Cancel,
                    .events = {Confirm, MakeFolder, u"focus Text2"}},
        CommandCase{.name = "FolderBelowAFileCannotBeMade",
                    .Text2 = u"<pack>/sub",
                    .events = {Confirm, MakeFolder,
                               u"Error: 出力先フォルダを作成できません。\n<pack>/sub\n" +
                                   reason(std::errc::not_a_directory, 3),
                               u"focus Text2"}},
        // The skip count.
        confirmed("CountIgnoredWhenUnchecked", u"<dir>", u"<dir>", false, u"12", 0),
        confirmed("CheckedCount", u"<dir>", u"<dir>", true, u"12", 12),
        confirmed("NegativeCount", u"<dir>", u"<dir>", true, u"-3", -3),
        confirmed("HalfToEven", u"<dir>", u"<dir>", true, u"2.5", 2),
        confirmed("HalfUp", u"<dir>", u"<dir>", true, u"3.5", 4),
        confirmed("EmptyCountRunsAs0", u"<dir>", u"<dir>", true, u"", 0),
        confirmed("SignOnlyRunsAs0", u"<dir>", u"<dir>", true, u"-", 0),
        confirmed("PointOnlyRunsAs0", u"<dir>", u"<dir>", true, u".", 0),
        confirmed("OutOfRangeRunsAs0", u"<dir>", u"<dir>", true, u"99999", 0),
        // The contents window's chosen entries go without the skip count.
        CommandCase{.name = "ChosenEntries",
                    .Check1 = true,
                    .Text3 = u"2",
                    .chosen = {1, 3},
                    .events = ranToItsEnd(),
                    .run = ExpectedRun{u"<pack>", u"<dir>", 0}},
        // What the run throws is shown before the window comes back.
        throwing(
            "RunOutOfMemory", [] { throw std::bad_alloc(); }, u"メモリが不足しています。"),
        throwing(
            "RunError", [] { throw std::runtime_error("pack gone"); },
            u"予期しないエラーです: pack gone"),
        throwing(
            "RunThrowsAnythingElse", [] { throw 7; }, u"予期しないエラーです: ?"),
        // The status line says how the run ended, also without a WAV and after an abort.
        ended("Finished", {RunOutcome::Finished, 12, 2, 14, 0, ""},
              u"完了: 12 個のファイルを書き出しました（2 個は WAV ではありません）"),
        ended("NoWav", {RunOutcome::Terminated, 0, 3, 3, 0, ""},
              u"完了: 0 個のファイルを書き出しました（3 個は WAV ではありません）"),
        ended("Aborted", {RunOutcome::Aborted, 1204, 0, 1204, 0, ""},
              u"中断しました: 1,204 個目まで書き出しました"),
        ended("Failed", {RunOutcome::Failed, 4, 0, 4, 5, "ファイルアクセスエラーです。"},
              u"失敗しました（5 個目）: ファイルアクセスエラーです。")),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractCommand, ThePackCheckAloneOpensTheContentsWindowOrSaysWhyNot) {
    const Files files;
    RecordingCommandWindow window;
    window.Text1 = files.fill(u"<empty>");
    EXPECT_FALSE(checkPackPath(window));
    EXPECT_EQ(window.events, (std::vector<std::u16string>{NoData, u"focus Text1"}));

    window.events.clear();
    window.Text1 = files.fill(u"<pack>");
    EXPECT_TRUE(checkPackPath(window));
    EXPECT_TRUE(window.events.empty());
}

} // namespace
} // namespace echorift
