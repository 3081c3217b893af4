/*
 * Drives BatchCommand, which extracts the entries of several packs into an output folder, through
 * a recording window. That window answers the message boxes from a script and logs what the
 * command shows. Each flow case builds real packs on disk, calls start with a skip count, then
 * finish. It then compares the logged events, the last row states and the files found under the
 * output folder. The abort case uses a file system that holds the first entry read until abort is
 * given. The last test checks how packsToAdd expands folders and drops packs that are already
 * listed.
 */
#include "ui/batch/BatchCommand.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/HeldReads.h"
#include "support/PackBuilder.h"
#include "support/RecordingStartWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

// This is the expected confirmation for a two-pack list. It differs from ConfirmOne only in the
// pack count.
const std::u16string Confirm =
    u"Confirm: パック 2 個から音声ファイルを取り出します。\r開始してもよろしいですか？";
const std::u16string ConfirmOne =
    u"Confirm: パック 1 個から音声ファイルを取り出します。\r開始してもよろしいですか？";
// The command asks this when the output folder is missing. Ok lets the run go on; Cancel ends the
// start with the folder field focused.
const std::u16string MakeFolder = u"Question: 出力先フォルダがありません。作成しますか？";

/// A batch window that writes down what the command does with it and answers its boxes from
/// the script. Its wakes are counted; the test updates the command itself.
class RecordingBatchWindow final : public test::RecordingStartWindow<BatchWindow> {
public:
    // The command reads the pack list through packPaths. Each case fills it with one path per
    // named row.
    std::vector<std::u16string> rows;
    std::vector<std::u16string> states;
    // It starts at -1, so a window that never got a progress report differs from one told a share
    // of 0.
    double fraction = -1;
    // The count is atomic so that wake may be called from whatever thread the command reports on,
    // while the test reads it after finish.
    std::atomic<int> wakes = 0;

    std::vector<std::u16string> packPaths() const override { return rows; }
    // Logs the row the command points at after a failed check, or "none" when there is no row, as
    // with an empty list.
    void focusPack(std::optional<std::size_t> row) override {
        const std::string which = row ? std::to_string(*row) : "none";
        events.push_back(u"focus row " + std::u16string(which.begin(), which.end()));
    }
    // A run that actually starts turns input off and, at its end, back on. Cases stopped by a
    // check or a dialog log neither.
    void setRunning(bool running) override {
        events.push_back(running ? u"input off" : u"input on");
    }
    void showAborting() override { events.push_back(u"aborting"); }
    // Only the latest report is kept, so after finish the test sees the rows and share as the run
    // left them.
    void showProgress(const std::vector<std::u16string>& rowStates, double share) override {
        states = rowStates;
        fraction = share;
    }
    void wake() override { ++wakes; }
};

/// Packs of two RIFF entries each, a pack whose record lies past its end, an empty file.
struct BatchFiles {
    // Each of first and second holds one.wav of 100 bytes and two.wav of 200. A full run over both
    // therefore writes 4 files and 600 bytes, and skipping 1 entry of first leaves 200 bytes.
    BatchFiles() {
        for (const auto& pack : {first, second}) {
            test::PackBuilder builder;
            builder.add("one.wav", test::riffData(100, 1));
            builder.add("two.wav", test::riffData(200, 2));
            builder.writeTo(pack);
        }
        test::PackBuilder broken;
        // The record claims 100 bytes at offset 1000000, far past the small file. Extracting this
        // pack fails on its first entry with the damage text in Damage.
        broken.addRecord("far.wav", 1000000, 100);
        broken.writeTo(outside);
        // This makes a zero-byte file, which the command's check rejects as holding no data.
        std::ofstream(empty, std::ios::binary).flush();
        // A directory named like a pack; the check reports it as not found, with the system's
        // reason.
        std::filesystem::create_directory(folder);
    }
    test::TempDir dir;
    std::filesystem::path first = dir / "first.fpk";
    std::filesystem::path second = dir / "second.fpk";
    std::filesystem::path outside = dir / "outside.fpk";
    std::filesystem::path empty = dir / "empty.fpk";
    std::filesystem::path out = dir / "out";
    std::filesystem::path folder = dir / "folder.fpk";
};

/// The reason each system gives for a failure, in brackets.
std::u16string reason(std::errc posix, int windows) {
#ifdef _WIN32
    static_cast<void>(posix);
    const std::error_code error(windows, std::system_category());
#else
    static_cast<void>(windows);
    const std::error_code error = std::make_error_code(posix);
#endif
    // Appended piece by piece: a chain of + after a literal trips a false warning of GCC 12.
    std::u16string text = u"(";
    text += fromUtf8(reasonText(error));
    return text + u')';
}

struct BatchCase {
    const char* name;
    /// Rows by name: first, second, outside, empty, missing, folder.
    std::vector<std::string> rows;
    // When false, the output folder is not created before start, so the command must ask to make
    // it.
    bool folderThere = true;
    MessageAnswer confirmAnswer = MessageAnswer::Ok;
    MessageAnswer makeFolderAnswer = MessageAnswer::Ok;
    // This is passed to start as the number of entries skipped at the front of each pack. For
    // example, 1 on a two-entry pack leaves only two.wav.
    std::int32_t nSkip = 0;
    /// The events, "<path of row N>" standing for row N's path and "<out>" for the folder.
    std::vector<std::u16string> events;
    // These are the row states from the last progress report. The list stays empty when no run
    // started.
    std::vector<std::u16string> states = {};
    /// The files written, below the output folder.
    std::set<std::string> written = {};
};

// Lets gtest name a failing case by its name field rather than printing the struct's bytes.
void PrintTo(const BatchCase& value, std::ostream* out) {
    *out << value.name;
}

/// What the run found wrong with the pack whose entry lies outside it.
const std::u16string Damage =
    u" (1 番目の項目がパックの外にあります（パックが途中で切れています）)";

class BatchCommandFlow : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchCommandFlow, ChecksConfirmsRunsAndSums) {
    const BatchCase& param = GetParam();
    BatchFiles files;
    RecordingBatchWindow window;
    for (const std::string& row : param.rows)
        window.rows.push_back((files.dir / (row + ".fpk")).u16string());
    window.folder = files.out.u16string();
    window.confirmAnswer = param.confirmAnswer;
    window.makeFolderAnswer = param.makeFolderAnswer;
    if (param.folderThere)
        std::filesystem::create_directory(files.out);

    // The window and the local file system are passed in, so every file the run touches lies under
    // the temporary folder.
    BatchCommand command(window, localFileSystem(), 2);
    command.start(param.nSkip);
    // finish is called even when start stopped at a check or a dialog. After it, running() must be
    // false in every case.
    command.finish();

    std::vector<std::u16string> expected;
    // Each "<path of row N>" token is replaced once by that row's real path. For example, in the
    // missing-pack case row 1's token becomes the full path of missing.fpk.
    for (std::u16string event : param.events) {
        for (std::size_t row = 0; row < window.rows.size(); ++row) {
            const std::string token = "<path of row " + std::to_string(row) + ">";
            const std::u16string mark(token.begin(), token.end());
            if (const auto at = event.find(mark); at != std::u16string::npos)
                event.replace(at, mark.size(), window.rows[row]);
        }
        expected.push_back(event);
    }
    EXPECT_EQ(window.events, expected);
    EXPECT_EQ(window.states, param.states);
    EXPECT_FALSE(command.running());

    // Every regular file under the output folder is collected as a relative generic path, so
    // "first/one.wav" compares equal on every system.
    std::set<std::string> written;
    if (std::filesystem::exists(files.out))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(files.out))
            if (entry.is_regular_file())
                written.insert(
                    utf8FromPath(entry.path().lexically_relative(files.out).generic_u8string()));
    EXPECT_EQ(written, param.written);
}

// The first four cases stop at the list check before any dialog: the list is empty, a pack is
// missing, a row is a directory, or a file is empty. Each then points at the offending row.
// Declining the confirmation or the folder creation stops before input goes off. The last three
// cases run: with two packs each pack gets a subfolder, while one pack writes straight into the
// output folder. A failed pack is listed after the totals, and the other pack still completes.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchCommandFlow,
    ::testing::Values(
        BatchCase{
            .name = "EmptyList",
            .rows = {},
            .events = {u"Error: ターゲットファイル名を入力してください。", u"focus row none"}},
        // Windows' codes: 2 file not found, 5 access denied.
        BatchCase{.name = "MissingPackNamedWithTheSystemsReasonAndSelected",
                  .rows = {"first", "missing"},
                  .events = {u"Error: ターゲットファイルが見つかりません。\n<path of row 1>\n" +
                                 reason(std::errc::no_such_file_or_directory, 2),
                             u"focus row 1"}},
        BatchCase{.name = "FolderNamedWithTheSystemsReasonAndSelected",
                  .rows = {"folder", "first"},
                  .events = {u"Error: ターゲットファイルが見つかりません。\n<path of row 0>\n" +
                                 reason(std::errc::is_a_directory, 5),
                             u"focus row 0"}},
        BatchCase{.name = "EmptyPackNamedAndSelected",
                  .rows = {"empty", "first"},
                  .events = {u"Error: ターゲットファイルにはデータがありません。\n<path of row 0>",
                             u"focus row 0"}},
        BatchCase{.name = "ConfirmationDeclined",
                  .rows = {"first", "second"},
                  .confirmAnswer = MessageAnswer::Cancel,
                  .events = {Confirm}},
        BatchCase{.name = "MissingFolderNotMade",
                  .rows = {"first", "second"},
                  .folderThere = false,
                  .makeFolderAnswer = MessageAnswer::Cancel,
                  .events = {Confirm, MakeFolder, u"focus folder"}},
        BatchCase{
            .name = "TwoPacksEachInAFolderOfItsOwn",
            .rows = {"first", "second"},
            .folderThere = false,
            .events = {Confirm, MakeFolder, u"input off", u"input on",
                       u"Information: 取り出しが終わりました。\nパック 2 個: 完了 2 個、失敗 0 "
                       u"個\nファイル 4 個 (600 バイト) を書き出しました。"},
            .states = {u"完了 2 個", u"完了 2 個"},
            .written = {"first/one.wav", "first/two.wav", "second/one.wav", "second/two.wav"}},
        BatchCase{
            .name = "OnePackWritesIntoTheFolderItself",
            .rows = {"first"},
            .nSkip = 1,
            .events = {ConfirmOne, u"input off", u"input on",
                       u"Information: 取り出しが終わりました。\nパック 1 個: 完了 1 個、失敗 0 "
                       u"個\nファイル 1 個 (200 バイト) を書き出しました。"},
            .states = {u"完了 1 個"},
            .written = {"two.wav"}},
        BatchCase{.name = "AFailedPackStopsNoOtherAndIsNamed",
                  .rows = {"outside", "second"},
                  .events = {Confirm, u"input off", u"input on",
                             u"Error: 取り出しが終わりました。\nパック 2 個: 完了 1 個、失敗 1 "
                             u"個\nファイル 2 個 (300 バイト) を書き出しました。\n\n失敗したパッ"
                             u"ク:\n<path of row 0>\n    ファイルアクセスエラーです。" +
                                 Damage},
                  .states = {u"失敗: ファイルアクセスエラーです。" + Damage, u"完了 2 個"},
                  .written = {"second/one.wav", "second/two.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The run is aborted while the first entry of the first pack is mid-read. That entry is still
// written, and no later entry or pack begins.
TEST(BatchCommandAbort, FinishesTheEntryInHandAndStartsNoOtherPack) {
    BatchFiles files;
    std::filesystem::create_directory(files.out);
    RecordingBatchWindow window;
    window.rows = {files.first.u16string(), files.second.u16string()};
    window.folder = files.out.u16string();

    // The first read of an entry's data waits until the abort was given.
    test::HeldReads entryReads(100);
    // HeldReads lets the first entry read proceed only once the abort has been given.
    BatchCommand command(window, entryReads.fileSystem, 1);
    command.start(0);
    entryReads.whileHeld([&] { command.abort(); });
    command.finish();

    // The first row was stopped after 1 file and the second never ran. The reported share is (1/2
    // + 0) / 2 = 0.25.
    EXPECT_EQ(window.states, (std::vector<std::u16string>{u"中止 1 個", u"未実行"}));
    // One of the first pack's two entries, none of the second's.
    EXPECT_DOUBLE_EQ(window.fraction, 0.25);
    // The "aborting" event falls between input going off and coming back on. The summary counts no
    // pack done or failed and both as unfinished, with 1 file of 100 bytes written.
    EXPECT_EQ(window.events,
              (std::vector<std::u16string>{
                  Confirm, u"input off", u"aborting", u"input on",
                  u"Information: 中断しました。\nパック 2 個: 完了 0 個、失敗 0 個、未完了 2 "
                  u"個\nファイル 1 個 (100 バイト) を書き出しました。"}));
    EXPECT_TRUE(std::filesystem::exists(files.out / "first" / "one.wav"));
    EXPECT_FALSE(std::filesystem::exists(files.out / "first" / "two.wav"));
    EXPECT_FALSE(std::filesystem::exists(files.out / "second"));
    EXPECT_GT(window.wakes, 0);
}

// The first argument is the list already shown; the second is what is being added. loose is listed
// already and is skipped. sub is expanded to its own .fpk files, whatever their extension case,
// but not deeper/c.fpk or notes.txt. b.fpk, given again by name, comes out once.
TEST(BatchPacksToAdd, TakesFoldersPacksAndEachPackOnce) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "sub" / "deeper");
    for (const char* name : {"b.fpk", "A.FPK", "notes.txt", "deeper/c.fpk"})
        std::ofstream(dir / "sub" / name) << 'x';
    std::ofstream(dir / "loose.fpk") << 'x';
    const std::u16string loose = (dir / "loose.fpk").u16string();
    const std::u16string sub = (dir / "sub").u16string();
    const std::vector<std::u16string> added =
        packsToAdd({loose}, {loose, sub, (dir / "sub" / "b.fpk").u16string()});
    EXPECT_EQ(added, (std::vector<std::u16string>{(dir / "sub" / "A.FPK").u16string(),
                                                  (dir / "sub" / "b.fpk").u16string()}));
}

} // namespace
} // namespace echorift
