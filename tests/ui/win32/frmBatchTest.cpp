/*
 * Checks the batch window, which holds a list of packs, runs their extraction and shows each
 * pack's state in the list. `BatchFiles` writes five small packs and an output folder.
 * `ShownBatch` shows the window over them and can pump messages until a condition holds, which the
 * runs need because their results arrive as window messages. `ScriptedDialogs` stands in for the
 * file and folder choosers, the confirmation and summary boxes, and opening the output folder.
 * `HeldReads` holds entry reads back so that an abort can be given while a run is in progress.
 */
#include "ui/win32/frmBatch.h"
#include "Win32TestSupport.h"
#include "platform/SystemReason.h"
#include "support/FaultyFileSystem.h"
#include "support/HeldReads.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "ui/win32/Form1.h"
#include "ui/win32/WideText.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

/// Five packs of two RIFF entries each and an output folder.
struct BatchFiles {
    // Every pack gets the same two entries, so after a full run each output subfolder is expected
    // to hold `one.wav` and `two.wav`.
    BatchFiles() {
        for (const wchar_t* name : {L"a.fpk", L"b.fpk", L"c.fpk", L"d.fpk", L"e.fpk"}) {
            test::PackBuilder builder;
            builder.add("one.wav", test::riffData(100, 1));
            builder.add("two.wav", test::riffData(200, 2));
            builder.writeTo(dir / name);
        }
        // The output folder is created inside the same folder as the packs. It lies next to them,
        // so adding that folder by the folder button must still pick up only the `.fpk` files.
        std::filesystem::create_directory(dir / "out");
    }
    std::wstring path(const wchar_t* name) const { return (dir / name).wstring(); }
    test::TempDir dir;
};

/// A shown batch window.
struct ShownBatch {
    // The window is built without an owner, over the given packs and output folder. The file
    // system defaults to the real local one, and a test can pass another to control reads.
    ShownBatch(const std::vector<std::wstring>& packs, const std::wstring& folder,
               FileSystem& fileSystem = localFileSystem())
        : window(nullptr, packs, folder, fileSystem) {
        ShowWindow(window.window(), SW_SHOW);
        // Pumps once so that the messages from showing the window are handled before the test
        // touches any control.
        test::pumpMessages();
    }
    HWND control(int id) const { return GetDlgItem(window.window(), id); }
    void click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }
    bool enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
    std::vector<std::wstring> column(int index) const {
        return test::listColumn(control(frmBatch::lstPacks), index);
    }
    /// Handles the window's messages as they come until `done` holds.
    void pumpUntil(const std::function<bool()>& done) const {
        // A 30-second limit, so that a run that never ends fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Sleeps until any message arrives or one second passes, then handles all waiting
            // messages and checks `done` again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
            test::pumpMessages();
        }
    }
    frmBatch window;
};

// Adds by button and by folder, then removes rows by selection, and finally adds by drop.
TEST(frmBatchRows, AddedByButtonsFolderAndDropRemovedBySelection) {
    BatchFiles files;
    ScriptedDialogs dialogs;
    ShownBatch batch({files.path(L"a.fpk")}, files.path(L"out"));
    // The second chosen file repeats `a.fpk`, which is already in the list, and the expected list
    // holds it only once. The folder then offers all five packs, and only c, d and e are new.
    dialogs.chosenFiles = {files.path(L"b.fpk"), files.path(L"a.fpk")};
    batch.click(frmBatch::cmdAdd);
    batch.click(frmBatch::cmdAdd);
    dialogs.chosenFolders = {files.dir.path().wstring()};
    batch.click(frmBatch::cmdAddFolder);
    EXPECT_EQ(batch.column(0), (std::vector<std::wstring>{
                                   files.path(L"a.fpk"), files.path(L"b.fpk"), files.path(L"c.fpk"),
                                   files.path(L"d.fpk"), files.path(L"e.fpk")}));

    EXPECT_FALSE(batch.enabled(frmBatch::cmdRemove));
    // Rows 1 and 3 are `b.fpk` and `d.fpk`. The remove button is disabled until some row is
    // selected.
    test::selectListRows(batch.control(frmBatch::lstPacks), {1, 3});
    EXPECT_TRUE(batch.enabled(frmBatch::cmdRemove));
    batch.click(frmBatch::cmdRemove);
    EXPECT_EQ(batch.column(0),
              (std::vector<std::wstring>{files.path(L"a.fpk"), files.path(L"c.fpk"),
                                         files.path(L"e.fpk")}));

    // The drop goes to the batch window itself, and the dropped pack is added at the bottom of the
    // list.
    test::dropFiles(batch.window.window(), {files.path(L"b.fpk")});
    EXPECT_EQ(batch.column(0).back(), files.path(L"b.fpk"));
}

// Runs two packs to the end. While the run is going, every state reads as waiting, extract and
// open-output are disabled, and abort is enabled with focus on it. Afterwards each pack shows two
// entries done, the bar is at 1000, and the two messages are the confirmation and then a summary
// owned by the window. The output-folder button then opens the folder through the dialogs.
TEST(frmBatchRun, ShowsEachPacksStateTheBarAndASummaryThenOpensTheFolder) {
    BatchFiles files;
    ScriptedDialogs dialogs;
    ShownBatch batch({files.path(L"a.fpk"), files.path(L"b.fpk")}, files.path(L"out"));
    batch.click(frmBatch::cmdExtract);
    EXPECT_EQ(batch.column(1), (std::vector<std::wstring>{L"待機中", L"待機中"}));
    EXPECT_FALSE(batch.enabled(frmBatch::cmdExtract));
    EXPECT_FALSE(batch.enabled(frmBatch::cmdOpenOut));
    EXPECT_TRUE(batch.enabled(frmBatch::cmdAbort));
    EXPECT_EQ(GetFocus(), batch.control(frmBatch::cmdAbort));

    // The extract button is enabled again only when the run is over, so the test pumps messages
    // until then.
    batch.pumpUntil([&] { return batch.enabled(frmBatch::cmdExtract); });
    EXPECT_EQ(batch.column(1), (std::vector<std::wstring>{L"完了 2 個", L"完了 2 個"}));
    // The test expects the bar to stand at 1000 once both packs are done.
    EXPECT_EQ(SendMessageW(batch.control(frmBatch::barBatch), PBM_GETPOS, 0, 0), 1000);
    // The confirmation comes first, with OK as the scripted default answer. Without that answer
    // the run would not start.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirm);
    EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Information);
    EXPECT_EQ(dialogs.messages[1].owner, batch.window.window());
    EXPECT_EQ(dialogs.messages[1].text.rfind(L"取り出しが終わりました。", 0), 0u);
    // Each pack's entries go to a subfolder named after the pack without its extension, here
    // `out/b`.
    EXPECT_TRUE(std::filesystem::exists(files.dir / "out" / "b" / "two.wav"));
    EXPECT_FALSE(batch.enabled(frmBatch::cmdAbort));

    ASSERT_TRUE(batch.enabled(frmBatch::cmdOpenOut));
    batch.click(frmBatch::cmdOpenOut);
    EXPECT_EQ(dialogs.urls, (std::vector<std::wstring>{files.path(L"out")}));
}

// Runs all five packs while the first read of each entry's data is held. Abort is clicked while
// the reads are held. Escape and the close message are also sent, and must neither close the
// window nor cut the run short. The packs already started finish the entries they hold, and the
// fifth pack never begins.
TEST(frmBatchRun, AbortFinishesTheEntriesInHandAndEscWaitsForIt) {
    BatchFiles files;
    ScriptedDialogs dialogs;
    // Every first read of an entry's data waits until the abort was given.
    test::HeldReads entryReads(100);
    ShownBatch batch({files.path(L"a.fpk"), files.path(L"b.fpk"), files.path(L"c.fpk"),
                      files.path(L"d.fpk"), files.path(L"e.fpk")},
                     files.path(L"out"), entryReads.fileSystem);
    batch.click(frmBatch::cmdExtract);
    // Everything inside this call happens while the entry reads are held back, so the run is
    // certain to still be going.
    entryReads.whileHeld([&] {
        batch.click(frmBatch::cmdAbort);
        EXPECT_EQ(windowText(batch.control(frmBatch::cmdAbort)), L"中断中...");
        EXPECT_FALSE(batch.enabled(frmBatch::cmdAbort));
        // Escape arrives as IDCANCEL. Together with WM_CLOSE, it must leave the window open while
        // the aborted run winds down.
        SendMessageW(batch.window.window(), WM_COMMAND, IDCANCEL, 0);
        SendMessageW(batch.window.window(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(IsWindow(batch.window.window()));
    });

    // After the held reads are released, the aborted run is waited out, which ends with extract
    // enabled again.
    batch.pumpUntil([&] { return batch.enabled(frmBatch::cmdExtract); });
    const std::vector<std::wstring> states = batch.column(1);
    EXPECT_EQ(states.front(), L"中止 1 個");
    // No more than four packs run at once: the fifth never starts.
    EXPECT_EQ(states.back(), L"未実行");
    // The second message, after the confirmation, is the summary. It begins with the aborted
    // wording.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text.rfind(L"中断しました。", 0), 0u);
    EXPECT_EQ(windowText(batch.control(frmBatch::cmdAbort)), L"中断");
    // No output folder was made for the fifth pack, because it never started.
    EXPECT_FALSE(std::filesystem::exists(files.dir / "out" / "e"));
}

// A missing pack is found before the confirmation is shown, which is why exactly one message
// appears. The message names the pack and the system's reason for code 2. Focus goes to the list
// with the missing pack's row selected, and extract stays enabled, so nothing has run.
TEST(frmBatchRun, AMissingPackIsNamedWithTheSystemsReasonAndSelectedBeforeAnythingRuns) {
    BatchFiles files;
    ScriptedDialogs dialogs;
    ShownBatch batch({files.path(L"a.fpk"), files.path(L"missing.fpk")}, files.path(L"out"));
    batch.click(frmBatch::cmdExtract);
    // A confirmation before this check would have made two messages.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Windows' code 2: file not found.
    const std::error_code notFound(ERROR_FILE_NOT_FOUND, std::system_category());
    EXPECT_EQ(dialogs.messages[0].text, L"ターゲットファイルが見つかりません。\n" +
                                            files.path(L"missing.fpk") + L"\n(" +
                                            wideFromUtf8(reasonText(notFound)) + L")");
    // Row 1 is the missing pack. LVM_GETNEXTITEM from −1 returns the first selected row.
    EXPECT_EQ(GetFocus(), batch.control(frmBatch::lstPacks));
    EXPECT_EQ(SendMessageW(batch.control(frmBatch::lstPacks), LVM_GETNEXTITEM,
                           static_cast<WPARAM>(-1), LVNI_SELECTED),
              1);
    EXPECT_TRUE(batch.enabled(frmBatch::cmdExtract));
}

// Two packs dropped on the main window's pack box open the batch window modally, listing them in
// the dropped order. The main window is disabled while the batch window is up and enabled after it
// closes. The pack box is left empty.
TEST(frmBatchOpening, SeveralPacksDroppedOnThePackBoxOpenItWithThem) {
    BatchFiles files;
    ScriptedDialogs dialogs;
    Form1 form(L"", [](const ExtractionRequest&, HWND) { return RunSummary(); });
    form.show();
    test::pumpMessages();
    std::vector<std::wstring> listed;
    // The drop itself starts the batch window's modal loop, so the list can only be read from
    // `whileModal`'s timer while that window is up.
    test::whileModal(
        [&] {
            test::dropFiles(GetDlgItem(form.window(), Form1::Text1),
                            {files.path(L"a.fpk"), files.path(L"b.fpk")});
        },
        [&] {
            const HWND batch = test::findThreadWindow(frmBatch::ClassName);
            listed = test::listColumn(GetDlgItem(batch, frmBatch::lstPacks));
            EXPECT_FALSE(IsWindowEnabled(form.window()));
            SendMessageW(batch, WM_CLOSE, 0, 0);
        },
        frmBatch::ClassName);
    EXPECT_EQ(listed, (std::vector<std::wstring>{files.path(L"a.fpk"), files.path(L"b.fpk")}));
    EXPECT_TRUE(IsWindowEnabled(form.window()));
    // The pack box keeps no text, because more than one pack went to the batch window instead.
    EXPECT_EQ(windowText(GetDlgItem(form.window(), Form1::Text1)), L"");
}

} // namespace
} // namespace echorift
