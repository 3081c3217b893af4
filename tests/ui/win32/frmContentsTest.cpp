/*
 * Checks the contents window, which lists a pack's entries and can play, replace, save and extract
 * them, along with the main window's menu item that opens it. `ShownContents` shows the window
 * over a pack written by `ContentsPacks` and records extraction requests instead of running them.
 * `ScriptedDialogs` and `RecordingSoundOutput` stand in for message boxes, file choosers and
 * sound. `FaultyFileSystem` hooks every read, to watch the progress window, click its abort
 * button, run out of space or memory, or count how much was read. The last test drives
 * `WaveSoundOutput` itself through every playable format.
 */
#include "ui/win32/frmContents.h"
#include "Win32TestSupport.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/RecordingSoundOutput.h"
#include "support/TempDir.h"
#include "support/WaveBuilder.h"
#include "ui/playback/EntrySound.h"
#include "ui/playback/SoundOutputs.h"
#include "ui/win32/Form1.h"
#include "ui/win32/Form2.h"
#include "ui/win32/WaveSoundOutput.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowFonts.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <fstream>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

/// A pack of a PCM entry, an MS ADPCM one and a text, and a file too short to be a pack.
struct ContentsPacks {
    // The short file is two bytes long, which is too short to hold a pack. Tests drop it or open
    // it to get the refusals.
    ContentsPacks() {
        test::writeSoundAndTextPack(sounds);
        std::ofstream(shortFile, std::ios::binary) << "ab";
    }
    test::TempDir folder;
    // The pack's name is not ASCII, so the window's title, the played path and the saved path are
    // all checked with a wide path.
    std::filesystem::path sounds = folder / u8"音声.fpk";
    std::filesystem::path shortFile = folder / "short.fpk";
};

/// A loaded, shown contents window whose extractions are only recorded.
struct ShownContents {
    // The callback captures `this`. Members are built in declaration order, so `extracted` and
    // `extractedOver` exist before `window` is constructed and can call back. Because `window` is
    // declared last, it is also destroyed first.
    explicit ShownContents(const std::filesystem::path& pack,
                           FileSystem& fileSystem = localFileSystem())
        : window(
              nullptr, pack.wstring(),
              [this](const EntrySelection& entries, HWND over) {
                  extracted.push_back(entries);
                  extractedOver = over;
              },
              fileSystem) {
        ShowWindow(window.window(), SW_SHOW);
        // Handles the messages from showing the window, so the list is drawn and its rows exist
        // before any check.
        test::pumpMessages();
    }
    HWND control(int id) const { return GetDlgItem(window.window(), id); }
    HWND list() const { return control(frmContents::lstEntries); }
    int rowCount() const { return static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0)); }
    std::wstring cell(int row, int column) const { return test::listCell(list(), row, column); }
    void select(std::initializer_list<int> rows) const { test::selectListRows(list(), rows); }
    void click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }
    /// Clicks the header of `column` with the mouse.
    void clickHeader(int column) const {
        // The header control of the list view is what receives the click, not the list itself.
        const auto header = reinterpret_cast<HWND>(SendMessageW(list(), LVM_GETHEADER, 0, 0));
        RECT box{};
        SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&box));
        // The click lands in the middle of the column's header item. x and y go in the low and
        // high words of lParam.
        const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        // The header reports the click to the list, and the list to the window, by messages.
        // Pumping lets any of those that were posted run before the test looks at the order.
        test::pumpMessages();
    }

    std::vector<EntrySelection> extracted;
    HWND extractedOver = nullptr;
    frmContents window;
};

// Checks the title with the pack path, that the list is virtual (LVS_OWNERDATA, so every cell text
// is asked for as it is drawn), the five column titles, the first row's cells and the names in
// pack order. It then checks the layout: each column has room for its title and a sort mark, the
// columns together fit the list, and every button lies inside the window with room for its
// caption.
TEST(frmContentsList, RowsWithTheirTextsUnderTheColumnTitles) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    ASSERT_TRUE(c.window.hasContents());
    EXPECT_EQ(windowText(c.window.window()), L"内容一覧 - " + packs.sounds.wstring());
    EXPECT_TRUE(GetWindowLongPtrW(c.list(), GWL_STYLE) & LVS_OWNERDATA);

    std::vector<std::wstring> titles;
    for (int column = 0; column < 5; ++column) {
        wchar_t text[32] = {};
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessageW(c.list(), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
        // Each title is read into a buffer of 32 wide characters, which is enough for these short
        // titles.
        titles.emplace_back(text);
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"番号", L"名前", L"サイズ", L"形式", L"長さ"}));

    // The texts are ContentsCommand's (tests/ui/contents/), asked for as the rows are drawn.
    ASSERT_EQ(c.rowCount(), 3);
    // The pack's first entry is 16,000 bytes of 16-bit mono sound at 8000 Hz, which is one second,
    // plus 44 bytes of RIFF headers.
    const std::vector<std::wstring> first = {L"1", L"b.wav", L"16,044", L"PCM 8000Hz 16bit 1ch",
                                             L"0:01.0"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(c.cell(0, column), first[static_cast<std::size_t>(column)]) << column;
    EXPECT_EQ(test::listColumn(c.list(), 1),
              (std::vector<std::wstring>{L"b.wav", L"a.wav", L"c.txt"}));
    EXPECT_TRUE(dialogs.messages.empty());

    // Each column title has room for itself and the sort mark beside it, and together the
    // columns fit the list, so that nothing needs scrolling sideways.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(c.list(), WM_GETFONT, 0, 0));
    RECT listArea{};
    GetClientRect(c.list(), &listArea);
    int total = 0;
    for (int column = 0; column < 5; ++column) {
        const int width = static_cast<int>(SendMessageW(c.list(), LVM_GETCOLUMNWIDTH, column, 0));
        // Thirty-two pixels over the title's text width leave room for the sort arrow and the
        // header's padding.
        EXPECT_GE(width, textWidth(font, titles[column]) + 32) << column;
        total += width;
    }
    EXPECT_LE(total, listArea.right);

    // Every button and the list lie inside the window, and no caption is cut.
    RECT client{};
    GetClientRect(c.window.window(), &client);
    for (const int id : {frmContents::lstEntries, frmContents::cmdPlay, frmContents::cmdStop,
                         frmContents::cmdReplace, frmContents::cmdUndo, frmContents::cmdExtract}) {
        RECT box{};
        GetWindowRect(c.control(id), &box);
        MapWindowPoints(nullptr, c.window.window(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_GE(box.left, 0) << id;
        EXPECT_LE(box.right, client.right) << id;
        EXPECT_LE(box.bottom, client.bottom) << id;
        if (id != frmContents::lstEntries) {
            // Eight pixels over the caption's width are required, so that the button's edges do
            // not clip its text.
            EXPECT_GE(box.right - box.left, textWidth(font, windowText(c.control(id))) + 8) << id;
        }
    }
}

// The window is set far below its smallest size and then to 1100 × 800. At both sizes the columns
// must together fill the list, with at most a vertical scroll bar's width and one pixel left over.
// Extract must stay inside the client area, and Stop must stay to the left of Extract.
TEST(frmContentsList, AtAnySizeTheListFillsTheWindowAndItsColumnsFitIt) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    const HWND window = c.window.window();
    // Dragged far smaller than allowed, then far larger than it opened.
    for (const SIZE outer : {SIZE{100, 80}, SIZE{1100, 800}}) {
        SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
        test::pumpMessages();
        RECT client{};
        GetClientRect(window, &client);
        RECT list{};
        GetClientRect(c.list(), &list);
        int total = 0;
        for (int column = 0; column < 5; ++column)
            total += static_cast<int>(SendMessageW(c.list(), LVM_GETCOLUMNWIDTH, column, 0));
        EXPECT_LE(total, list.right) << outer.cx;
        // Allows the list's width less a vertical scroll bar, so a list tall enough to need no bar
        // still passes.
        EXPECT_GE(total, list.right - GetSystemMetrics(SM_CXVSCROLL) - 1) << outer.cx;
        RECT extract{};
        GetWindowRect(c.control(frmContents::cmdExtract), &extract);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&extract), 2);
        EXPECT_LE(extract.right, client.right) << outer.cx;
        EXPECT_LE(extract.bottom, client.bottom) << outer.cx;
        RECT stop{};
        GetWindowRect(c.control(frmContents::cmdStop), &stop);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&stop), 2);
        EXPECT_LT(stop.right, extract.left) << outer.cx;
    }
}

// Clears all pending painting, then enlarges the window. Every moved button must then be invalid
// across its whole width, which means it will be painted again rather than keep pixels copied from
// where it was.
TEST(frmContentsList, ButtonsMovedByAResizeAreRepaintedWhole) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    const HWND window = c.window.window();
    RECT frame{};
    GetWindowRect(window, &frame);
    // ValidateRect with no rectangle clears the window's whole update region, so any update found
    // later comes from the resize.
    ValidateRect(window, nullptr);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 200,
                 frame.bottom - frame.top + 150, SWP_NOMOVE | SWP_NOZORDER);
    // Not one keeps a picture copied from where it was: each is painted afresh.
    for (const int id : {frmContents::cmdPlay, frmContents::cmdStop, frmContents::cmdExtract}) {
        RECT update{};
        RECT client{};
        GetClientRect(c.control(id), &client);
        // With FALSE the update area is only read, not erased. Its width must equal the button's
        // full client width.
        EXPECT_TRUE(GetUpdateRect(c.control(id), &update, FALSE)) << id;
        EXPECT_EQ(update.right - update.left, client.right) << id;
    }
}

// The list starts sorted up by column 0. Clicking the name header once sorts it up by name, and
// clicking it again sorts down. The mark moves to the clicked column and leaves column 0. The
// selected entry, `a.wav`, stays the only selected row wherever it ends up.
TEST(frmContentsList, AHeaderClickSortsTheRowsUnderItsMarkAndTheSelectionFollows) {
    // Which order each click gives is ContentsCommand's (tests/ui/contents/).
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    const auto header = reinterpret_cast<HWND>(SendMessageW(c.list(), LVM_GETHEADER, 0, 0));
    const auto mark = [&](int column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    EXPECT_EQ(mark(0), HDF_SORTUP);
    c.select({1}); // a.wav, which the selection follows
    struct Step {
        int column;
        std::vector<std::wstring> names;
        int mark;
    };
    // The same column is clicked twice, so the second step is expected to reverse the first.
    for (const Step& step : {Step{1, {L"a.wav", L"b.wav", L"c.txt"}, HDF_SORTUP},
                             Step{1, {L"c.txt", L"b.wav", L"a.wav"}, HDF_SORTDOWN}}) {
        c.clickHeader(step.column);
        EXPECT_EQ(test::listColumn(c.list(), 1), step.names) << "column " << step.column;
        EXPECT_EQ(mark(step.column), step.mark);
        EXPECT_EQ(mark(0), 0);
        const int selected = static_cast<int>(
            SendMessageW(c.list(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        ASSERT_GE(selected, 0);
        EXPECT_EQ(c.cell(selected, 1), L"a.wav");
        EXPECT_EQ(SendMessageW(c.list(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
    }
}

// Nothing can play until a row is selected. Playing row 0 sends its sound to the output and marks
// the row with a play sign, and Stop ends it and clears the mark. A sound that plays to its end
// clears the mark by itself. Two rows selected cannot be played. Closing the window stops the
// sound.
TEST(frmContentsPlayer, PlaysTheSelectedEntryAndStopsOnStopAndOnClose) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::RecordingSoundOutput sound(setSoundOutput);
    // Held in an optional, so the window's object can be destroyed in the middle of the test to
    // check that doing so plays nothing more.
    std::optional<ShownContents> c(std::in_place, packs.sounds);
    EXPECT_FALSE(IsWindowEnabled(c->control(frmContents::cmdPlay)));

    c->select({0});
    EXPECT_TRUE(IsWindowEnabled(c->control(frmContents::cmdPlay)));
    c->click(frmContents::cmdPlay);
    ASSERT_EQ(sound.played.size(), 1u);
    // `packPath` names the file that the sound is read from. For an unedited entry, that file is
    // the pack itself.
    EXPECT_EQ(sound.played[0].packPath, packs.sounds.u16string());
    EXPECT_EQ(sound.played[0].sampleRate, 8000u);

    EXPECT_EQ(c->cell(0, 1), L"▶ b.wav");
    EXPECT_TRUE(IsWindowEnabled(c->control(frmContents::cmdStop)));
    const int stopsBefore = sound.stops;
    c->click(frmContents::cmdStop);
    EXPECT_EQ(sound.stops, stopsBefore + 1);
    EXPECT_EQ(c->cell(0, 1), L"b.wav");
    EXPECT_FALSE(IsWindowEnabled(c->control(frmContents::cmdStop)));

    // Played to its end, it goes back to idle by itself.
    c->click(frmContents::cmdPlay);
    EXPECT_TRUE(IsWindowEnabled(c->control(frmContents::cmdStop)));
    // `finish` plays the part of the sound reaching its end.
    sound.finish();
    EXPECT_EQ(c->cell(0, 1), L"b.wav");
    EXPECT_FALSE(IsWindowEnabled(c->control(frmContents::cmdStop)));

    // Which selection can be played is ContentsCommand's (tests/ui/contents/).
    c->select({0, 1});
    EXPECT_FALSE(IsWindowEnabled(c->control(frmContents::cmdPlay)));
    EXPECT_TRUE(dialogs.messages.empty());

    const int stopsBeforeClose = sound.stops;
    SendMessageW(c->window.window(), WM_CLOSE, 0, 0);
    // After WM_CLOSE the list is gone, and the output had at least one more stop.
    EXPECT_FALSE(IsWindow(c->list()));
    EXPECT_GT(sound.stops, stopsBeforeClose);
    c.reset();
    // Still two plays: the window and its destruction started nothing new.
    EXPECT_EQ(sound.played.size(), 2u);
}

// Row 1 is the MS ADPCM entry. Playing it sends nothing to the output, shows an error owned by the
// contents window, and leaves Stop disabled.
TEST(frmContentsPlayer, WhyAnEntryWillNotPlayShowsOverTheWindow) {
    // Which sound says what is ContentsCommand's (tests/ui/contents/).
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::RecordingSoundOutput sound(setSoundOutput);
    ShownContents c(packs.sounds);

    c.select({1}); // MS ADPCM
    c.click(frmContents::cmdPlay);
    EXPECT_TRUE(sound.played.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, L"この形式は再生できません。");
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].owner, c.window.window());
    EXPECT_FALSE(IsWindowEnabled(c.control(frmContents::cmdStop)));
}

// Keys are sent through `IsDialogMessageW`, as in a dialog's loop, after focus is set. End and
// then Home move the list's focus to the first row. Enter on the list plays that row. Enter on the
// focused Stop button presses it.
TEST(frmContentsKeys, EnterPlaysTheFocusedRowOrPressesTheFocusedButton) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::RecordingSoundOutput sound(setSoundOutput);
    ShownContents c(packs.sounds);
    // Each key is handled before the next press, because `pumpMessages` runs whatever the key
    // posted.
    const auto press = [&](HWND focus, WPARAM key) {
        SetFocus(focus);
        MSG down{focus, WM_KEYDOWN, key, 0, 0, {}};
        if (!IsDialogMessageW(c.window.window(), &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        test::pumpMessages();
    };
    press(c.list(), VK_END);
    press(c.list(), VK_HOME);
    press(c.list(), VK_RETURN);
    ASSERT_EQ(sound.played.size(), 1u);
    // A sample rate of 8000 Hz identifies the first row, `b.wav`.
    EXPECT_EQ(sound.played[0].sampleRate, 8000u);
    const int stops = sound.stops;
    press(c.control(frmContents::cmdStop), VK_RETURN);
    EXPECT_GT(sound.stops, stops);
    EXPECT_FALSE(IsWindowEnabled(c.control(frmContents::cmdStop)));
}

// After sorting by name, rows 1 and 2 are `b.wav` and `c.txt`. Extract hands the callback a
// selection that names entries by their number in the pack and their name: b is entry 1 and c is
// entry 3, while `a.wav`, entry 2, is not chosen. The callback gets the contents window as owner,
// and focus goes back to the list afterwards.
TEST(frmContentsExtract, TheSelectedEntriesGoToTheExtractCommandOverTheWindow) {
    // That playing stops first is ContentsCommand's (tests/ui/contents/).
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::RecordingSoundOutput sound(setSoundOutput);
    ShownContents c(packs.sounds);
    EXPECT_FALSE(IsWindowEnabled(c.control(frmContents::cmdExtract)));

    c.clickHeader(1); // by name: a.wav, b.wav, c.txt
    c.select({1, 2});
    EXPECT_TRUE(IsWindowEnabled(c.control(frmContents::cmdExtract)));
    c.click(frmContents::cmdExtract);
    ASSERT_EQ(c.extracted.size(), 1u);
    EXPECT_EQ(c.extractedOver, c.window.window());
    EXPECT_EQ(GetFocus(), c.list());
    const EntrySelection& chosen = c.extracted[0];
    EXPECT_TRUE(chosen.chooses(1, "b.wav"));
    EXPECT_FALSE(chosen.chooses(2, "a.wav"));
    EXPECT_TRUE(chosen.chooses(3, "c.txt"));
}

/// A WAV file of the same format as the pack's first entry, beside the pack.
std::filesystem::path replacementFile(const ContentsPacks& packs) {
    // The file is 8000 bytes of 16-bit mono sound at 8000 Hz, which is half a second. With 44
    // bytes of headers that makes 8,044 bytes, and the length shows as 0:00.5.
    const std::filesystem::path file = packs.folder / u8"新しい.wav";
    test::writeFileBytes(
        file, test::riffOf({test::formatChunk(WavePcm, 1, 8000, 16), test::dataChunk(8000, 8000)}));
    return file;
}

/// Marks the first row for replacement by `replacementFile`, chosen through 置き換え....
void replaceFirstRow(const ShownContents& c, ScriptedDialogs& dialogs, const ContentsPacks& packs) {
    c.select({0});
    // The replace button's file chooser takes this path from the script.
    dialogs.chosenFiles.push_back(replacementFile(packs).wstring());
    c.click(frmContents::cmdReplace);
}

bool saveAsEnabled(const ShownContents& c) {
    // Save As is the item with that ID on the first menu of the bar. It is enabled only while some
    // row is marked.
    const HMENU file = GetSubMenu(GetMenu(c.window.window()), 0);
    return (GetMenuState(file, frmContents::mnuSaveAs, MF_BYCOMMAND) & MF_GRAYED) == 0;
}

void saveAs(const ShownContents& c) {
    // Sends the menu command directly, as choosing the item would.
    SendMessageW(c.window.window(), WM_COMMAND, MAKEWPARAM(frmContents::mnuSaveAs, 0), 0);
}

// Checks the captions of the menu and buttons, and that Replace needs a selected row. Replacing
// row 0 opens a file chooser owned by the window. The row then shows a mark, with the
// replacement's size of 8,044 and its length of 0:00.5, and Undo and Save As become enabled. Play
// reads the replacement file instead of the pack. Undo brings back 16,044 and disables Save As
// again.
TEST(frmContentsEditor, ReplaceMarksTheRowPlaysTheFileAndUndoTakesTheMarkAway) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::RecordingSoundOutput sound(setSoundOutput);
    ShownContents c(packs.sounds);
    const HMENU bar = GetMenu(c.window.window());
    wchar_t caption[32] = {};
    GetMenuStringW(bar, 0, caption, 32, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(caption), L"ファイル(&F)");
    GetMenuStringW(bar, frmContents::mnuSaveAs, caption, 32, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(caption), L"名前を付けて保存(&A)...");
    EXPECT_EQ(windowText(c.control(frmContents::cmdReplace)), L"置き換え...");
    EXPECT_EQ(windowText(c.control(frmContents::cmdUndo)), L"元に戻す");
    EXPECT_FALSE(saveAsEnabled(c));
    EXPECT_FALSE(IsWindowEnabled(c.control(frmContents::cmdReplace)));
    c.select({0});
    EXPECT_TRUE(IsWindowEnabled(c.control(frmContents::cmdReplace)));
    EXPECT_FALSE(IsWindowEnabled(c.control(frmContents::cmdUndo)));
    const std::filesystem::path file = replacementFile(packs);
    dialogs.chosenFiles.push_back(file.wstring());

    c.click(frmContents::cmdReplace);

    ASSERT_EQ(dialogs.openFiles.size(), 1u);
    EXPECT_EQ(dialogs.openFiles[0].owner, c.window.window());
    EXPECT_EQ(c.cell(0, 1), L"※ b.wav");
    // A size of 8,044 is the replacement's 8000 data bytes plus 44 header bytes, so it differs
    // from the pack entry's 16,044.
    EXPECT_EQ(c.cell(0, 2), L"8,044");
    EXPECT_EQ(c.cell(0, 4), L"0:00.5");
    EXPECT_TRUE(IsWindowEnabled(c.control(frmContents::cmdUndo)));
    EXPECT_TRUE(saveAsEnabled(c));
    c.click(frmContents::cmdPlay);
    ASSERT_EQ(sound.played.size(), 1u);
    // The sound comes from the chosen file, not from the pack.
    EXPECT_EQ(sound.played[0].packPath, file.u16string());

    c.click(frmContents::cmdUndo);
    EXPECT_EQ(c.cell(0, 1), L"b.wav");
    EXPECT_EQ(c.cell(0, 2), L"16,044");
    EXPECT_FALSE(saveAsEnabled(c));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A file dropped on a row replaces that row's entry. Here it is dropped on row 1, `a.wav`. A
// format that differs is still taken, with a warning owned by the window that names the entry's
// format. A file that cannot be used is refused with an error whose detail is that file, and the
// earlier mark stays.
TEST(frmContentsEditor, AFileDroppedOnARowMarksThatRowOrIsRefusedByName) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    RECT row{};
    // Setting `left` to LVIR_BOUNDS asks LVM_GETITEMRECT for the whole row's rectangle.
    row.left = LVIR_BOUNDS;
    SendMessageW(c.list(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The drop point is the middle of row 1, in the list's client coordinates, which is the point
    // that `fileDrop` writes into the drop.
    const POINT onSecondRow{(row.left + row.right) / 2, (row.top + row.bottom) / 2};

    test::dropFiles(c.list(), {replacementFile(packs).wstring()}, onSecondRow);

    EXPECT_EQ(c.cell(1, 1), L"※ a.wav");
    // a.wav is ADPCM: the PCM file is taken with a warning that names both formats (the words
    // are the shared editor's, tested with it).
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(dialogs.messages[0].owner, c.window.window());
    EXPECT_NE(dialogs.messages[0].text.find(L"MS ADPCM 8000Hz 4bit 1ch"), std::wstring::npos);

    // The two-byte file cannot be a sound, so the drop is refused and the row keeps its earlier
    // replacement.
    test::dropFiles(c.list(), {packs.shortFile.wstring()}, onSecondRow);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[1].detail, packs.shortFile.wstring());
    EXPECT_EQ(c.cell(1, 1), L"※ a.wav");
}

// Saving runs in the progress window. During its reads, the read hook sees that window with its
// saving title and the contents window disabled. Afterwards the progress window is gone, and the
// title names the saved pack. The row is unmarked but keeps the replacement's 8,044 bytes, which
// shows that the list now describes the saved pack. Save As is disabled again.
TEST(frmContentsEditor, SaveAsRunsInTheProgressWindowThenShowsTheSavedPack) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::FaultyFileSystem files;
    ShownContents c(packs.sounds, files);
    replaceFirstRow(c, dialogs, packs);
    const std::filesystem::path saved = packs.folder / u8"編集済み.fpk";
    dialogs.chosenSaveFiles.push_back(saved.wstring());
    std::wstring progressTitle;
    bool contentsEnabled = true;
    // Runs on every read of the save. While the progress window exists, its title and the contents
    // window's enabled state are noted.
    files.onRead = [&](std::size_t) {
        if (const HWND progress = test::findThreadWindow(Form2::ClassName)) {
            progressTitle = windowText(progress);
            contentsEnabled = IsWindowEnabled(c.window.window()) != FALSE;
        }
    };

    saveAs(c);

    ASSERT_EQ(dialogs.saveFiles.size(), 1u);
    // The save chooser starts at the pack's own path.
    EXPECT_EQ(dialogs.saveFiles[0].request.initialPath, packs.sounds.u16string());
    EXPECT_EQ(progressTitle, L"保存中...");
    EXPECT_FALSE(contentsEnabled);
    EXPECT_EQ(test::findThreadWindow(Form2::ClassName), nullptr);
    EXPECT_EQ(windowText(c.window.window()), L"内容一覧 - " + saved.wstring());
    EXPECT_EQ(c.cell(0, 1), L"b.wav");
    EXPECT_EQ(c.cell(0, 2), L"8,044");
    EXPECT_FALSE(saveAsEnabled(c));
    EXPECT_TRUE(dialogs.messages.empty());
}

// At the first read while saving, the hook posts a click on the progress window's button, and the
// save is aborted. No new file is left in the folder, the mark remains, and Save As stays enabled.
// No message is shown.
TEST(frmContentsEditor, AnAbortedSaveLeavesNoFileAndKeepsTheMarks) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::FaultyFileSystem files;
    ShownContents c(packs.sounds, files);
    replaceFirstRow(c, dialogs, packs);
    dialogs.chosenSaveFiles.push_back((packs.folder / "edited.fpk").wstring());
    const std::set<std::string> namesBefore = test::fileNamesIn(packs.folder.path());
    files.onRead = [&](std::size_t) {
        // Posted rather than sent, so the click is handled from the progress window's own message
        // loop and not in the middle of the read.
        if (const HWND progress = test::findThreadWindow(Form2::ClassName))
            PostMessageW(GetDlgItem(progress, Form2::Command1), BM_CLICK, 0, 0);
    };

    saveAs(c);

    EXPECT_EQ(test::findThreadWindow(Form2::ClassName), nullptr);
    EXPECT_EQ(test::fileNamesIn(packs.folder.path()), namesBefore);
    EXPECT_EQ(c.cell(0, 1), L"※ b.wav");
    EXPECT_TRUE(saveAsEnabled(c));
    EXPECT_TRUE(dialogs.messages.empty());
}

// The scripted answers are Cancel and then OK. The first close asks a question owned by the
// window, and Cancel keeps the window open. Escape asks again, and OK closes it.
TEST(frmContentsEditor, ClosingWithMarksAsksWhetherToDiscardThem) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    ShownContents c(packs.sounds);
    replaceFirstRow(c, dialogs, packs);
    dialogs.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};

    SendMessageW(c.window.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(c.list()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(dialogs.messages[0].owner, c.window.window());

    // IDCANCEL, as Escape sends it, goes through the same question. The second answer, OK, lets
    // the window close.
    SendMessageW(c.window.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    EXPECT_FALSE(IsWindow(c.list()));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

/// The system's reason for `error`, in brackets on a line of its own.
std::wstring reasonBelow(const std::error_code& error) {
    // The reason text is UTF-8 and is turned into wide text through a path. This is the form in
    // which the messages are expected to show it.
    return L"\n(" + pathFromUtf8(reasonText(error)).wstring() + L")";
}

// Two failed saves: one onto a disk with only 100 bytes left, one over the pack itself made
// read-only. Each gives its own error text, with the target file and the system's reason as the
// detail. Neither leaves a new file, and the marks stay so the edits can still be saved.
TEST(frmContentsEditor, AFailedSaveSaysWhyInJapaneseWithTheFileAndTheSystemsReason) {
    ContentsPacks packs;
    ScriptedDialogs dialogs;
    test::FaultyFileSystem files;
    ShownContents c(packs.sounds, files);
    replaceFirstRow(c, dialogs, packs);
    const std::set<std::string> namesBefore = test::fileNamesIn(packs.folder.path());

    // Onto a full disk.
    const std::filesystem::path saved = packs.folder / "edited.fpk";
    dialogs.chosenSaveFiles.push_back(saved.wstring());
    // Only 100 bytes may be written. The limit is lifted right after the save, so the next save is
    // unaffected.
    files.spaceLeft = 100;
    saveAs(c);
    files.spaceLeft.reset();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].owner, c.window.window());
    EXPECT_EQ(dialogs.messages[0].text, L"保存先のファイルに書き込めません。");
    EXPECT_EQ(dialogs.messages[0].detail,
              saved.wstring() + reasonBelow(std::make_error_code(std::errc::no_space_on_device)));

    // Over the pack itself, read-only.
    std::filesystem::permissions(packs.sounds, std::filesystem::perms::owner_read);
    dialogs.chosenSaveFiles.push_back(packs.sounds.wstring());
    saveAs(c);
    std::filesystem::permissions(packs.sounds, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[1].text,
              L"保存先のファイルは読み取り専用なので、上書きできません。");
    // The detail names the pack by its canonical path, as the window resolves the target before
    // refusing it.
    EXPECT_EQ(dialogs.messages[1].detail, std::filesystem::canonical(packs.sounds).wstring() +
                                              reasonBelow(refusalError(Refusal::ReadOnly)));
    // Nothing was written, and the marks stay to be saved elsewhere.
    EXPECT_EQ(test::fileNamesIn(packs.folder.path()), namesBefore);
    EXPECT_EQ(c.cell(0, 1), L"※ b.wav");
    EXPECT_TRUE(saveAsEnabled(c));
}

/// The system's reason for `code`, on the line below a file, as the failure messages show it.
std::wstring reasonLine(DWORD code) {
    // Turns a Windows error code into an error in the system category, then words it as
    // `reasonBelow` does.
    const std::error_code error(static_cast<int>(code), std::system_category());
    return L"\n(" + pathFromUtf8(reasonText(error)).wstring() + L")";
}

// Every read throws `std::bad_alloc`. The window must catch it and show an out-of-memory message
// owned by the given owner, naming the pack, and report no contents. The window object is given no
// extraction callback and is destroyed inside the braces, before the message is checked.
TEST(frmContentsLoad, APackThatCannotBeReadGivesItsMessageOverTheOwnerAndNoWindow) {
    // Which pack says what is ContentsCommand's (tests/ui/contents/); the window reads through
    // the file system it is given, here one whose memory runs out, as it could on a huge pack.
    ContentsPacks packs;
    test::FaultyFileSystem outOfMemory;
    // Throws on the first read, so loading fails before any row exists.
    outOfMemory.onRead = [](std::size_t) { throw std::bad_alloc(); };
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    ScriptedDialogs dialogs;
    {
        frmContents window(owner, packs.sounds.wstring(), {}, outOfMemory);
        EXPECT_FALSE(window.hasContents());
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].owner, owner);
    EXPECT_EQ(dialogs.messages[0].text, L"メモリが不足しています。\n" + packs.sounds.wstring());
    DestroyWindow(owner);
}

// The pack claims five records but holds one. The window still opens with the one entry it could
// read. One message, naming the pack, says the directory was cut, and the title ends with a note
// that the list is partial.
TEST(frmContentsLoad, ACutDirectoryGivesAPartialListThatSaysSo) {
    test::TempDir folder;
    const std::filesystem::path path = folder / "cut.fpk";
    // The second record would lie past the end of the pack.
    test::PackBuilder pack;
    pack.add("a.wav", test::riffData(8));
    pack.count(5);
    pack.writeTo(path);
    ScriptedDialogs dialogs;
    ShownContents c(path);
    ASSERT_TRUE(c.window.hasContents());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              L"パックの目録が途中で切れています。読めた項目だけを一覧にします。\n" +
                  path.wstring());
    EXPECT_EQ(windowText(c.window.window()), L"内容一覧 - " + path.wstring() + L"（一部のみ）");
    EXPECT_EQ(c.rowCount(), 1);
}

/// A shown main window whose runs are only recorded, with the contents window's pack in its box.
struct MainWithContents {
    // The run callback records each request and the window it was given. It also notes whether the
    // contents window was disabled during the run, and reports a finished run. Members are built
    // in declaration order, so `packs` and `runs` exist before `form` is constructed and can call
    // back.
    MainWithContents()
        : form(L"", [this](const ExtractionRequest& request, HWND owner) {
              runs.push_back(request);
              runOwner = owner;
              const HWND contents = test::findThreadWindow(frmContents::ClassName);
              contentsDisabledDuringRun = contents != nullptr && !IsWindowEnabled(contents);
              return RunSummary{RunOutcome::Finished, 1, 0, 2, 0, ""};
          }) {
        form.show();
        test::pumpMessages();
        // Fills the pack box and the output box, as a user would before choosing the menu item.
        setText(Form1::Text1, packs.sounds.wstring());
        setText(Form1::Text2, packs.folder.path().wstring());
    }
    HWND control(int id) const { return GetDlgItem(form.window(), id); }
    void setText(int id, const std::wstring& text) const {
        SetWindowTextW(control(id), text.c_str());
    }
    /// Opens the contents window from the menu and runs `act` on it while it is shown.
    void withContents(const std::function<void(HWND)>& act) {
        // The menu command opens the contents window modally and does not return until it closes,
        // so `act` runs from `whileModal`'s timer. Closing the window afterwards lets the command
        // return.
        test::whileModal([&] { SendMessageW(form.window(), WM_COMMAND, Form1::mnuContents, 0); },
                         [&] {
                             const HWND contents = test::findThreadWindow(frmContents::ClassName);
                             ASSERT_NE(contents, nullptr);
                             act(contents);
                             SendMessageW(contents, WM_CLOSE, 0, 0);
                         },
                         frmContents::ClassName);
    }

    ContentsPacks packs;
    std::vector<ExtractionRequest> runs;
    /// The window the last run's progress window was to be owned by.
    HWND runOwner = nullptr;
    bool contentsDisabledDuringRun = false;
    Form1 form;
};

// Runs once answering Cancel and once OK. The contents window is shown with the main window
// disabled. Extracting rows 0 and 2 asks for confirmation, owned by the contents window. After
// Cancel nothing runs. After OK, one run gets the pack and the output folder, entries 1 and 3, and
// a skip count of 0, even though the main window's skip box was checked and set to 2. During the
// run the contents window is disabled and is the progress window's owner.
TEST(Form1ContentsItem, ExtractsTheSelectionAfterTheConfirmationWithoutTheSkipCount) {
    test::RecordingSoundOutput sound(setSoundOutput);
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        ScriptedDialogs dialogs;
        dialogs.answers = {answer};
        MainWithContents m;
        // Checks the skip option and sets its count to 2. The run expects 0, which shows that
        // these settings are not passed on.
        SendMessageW(m.control(Form1::Check1), BM_CLICK, 0, 0);
        m.setText(Form1::Text3, L"2");
        bool shown = false;
        bool mainDisabled = false;
        HWND contentsWindow = nullptr;
        m.withContents([&](HWND contents) {
            contentsWindow = contents;
            shown = IsWindowVisible(contents) != FALSE;
            mainDisabled = !IsWindowEnabled(m.form.window());
            test::selectListRows(GetDlgItem(contents, frmContents::lstEntries), {0, 2});
            SendMessageW(GetDlgItem(contents, frmContents::cmdExtract), BM_CLICK, 0, 0);
            // Enabled again by the time the click returns, because the recorded run finishes at
            // once.
            EXPECT_TRUE(IsWindowEnabled(contents));
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(mainDisabled);
        EXPECT_TRUE(IsWindowEnabled(m.form.window()));
        EXPECT_TRUE(IsWindowEnabled(m.control(Form1::Command1)));
        EXPECT_EQ(test::findThreadWindow(frmContents::ClassName), nullptr);

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirm);
        EXPECT_EQ(dialogs.messages[0].owner, contentsWindow);
        if (answer == MessageAnswer::Cancel) {
            EXPECT_TRUE(m.runs.empty());
            continue;
        }
        ASSERT_EQ(m.runs.size(), 1u);
        const ExtractionRequest& run = m.runs[0];
        EXPECT_TRUE(m.contentsDisabledDuringRun);
        EXPECT_EQ(m.runOwner, contentsWindow);
        EXPECT_EQ(run.src, utf8FromWide(m.packs.sounds.wstring()));
        EXPECT_EQ(run.OutDir, utf8FromWide(m.packs.folder.path().wstring()));
        EXPECT_EQ(run.nSkip, 0);
        EXPECT_TRUE(run.entries.chooses(1, "b.wav"));
        EXPECT_FALSE(run.entries.chooses(2, "a.wav"));
        EXPECT_TRUE(run.entries.chooses(3, "c.txt"));
        EXPECT_FALSE(run.entries.chooses(4, "d.wav"));
    }
}

// Each bad pack path gives the same message that the extract button gives, owned by the main
// window. Focus goes back to the pack box and no contents window opens. The cases are: an empty
// path, a missing file, a folder (access denied) and a file of zero bytes.
TEST(Form1ContentsItem, ChecksThePackPathLikeTheExtractButton) {
    struct Case {
        const char* what;
        std::function<std::wstring(const ContentsPacks&)> path;
        std::wstring message;
    };
    const Case cases[] = {
        {"empty", [](const ContentsPacks&) { return std::wstring(); },
         L"ターゲットファイル名を入力してください。"},
        {"missing",
         [](const ContentsPacks& packs) { return (packs.folder / "missing.fpk").wstring(); },
         L"ターゲットファイルが見つかりません。\n<path>" + reasonLine(ERROR_FILE_NOT_FOUND)},
        {"a folder", [](const ContentsPacks& packs) { return packs.folder.path().wstring(); },
         L"ターゲットファイルが見つかりません。\n<path>" + reasonLine(ERROR_ACCESS_DENIED)},
        {"empty file",
         [](const ContentsPacks& packs) {
             const auto empty = packs.folder / "empty.fpk";
             std::ofstream(empty, std::ios::binary).flush();
             return empty.wstring();
         },
         L"ターゲットファイルにはデータがありません。"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        MainWithContents m;
        const std::wstring path = c.path(m.packs);
        m.setText(Form1::Text1, path);
        // Focus is moved away from the pack box first, so that the check that focus returns there
        // means something.
        SetFocus(m.control(Form1::Text2));
        SendMessageW(m.form.window(), WM_COMMAND, Form1::mnuContents, 0);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
        // The message names the path where no pack opens, and the system's reason.
        std::wstring expected = c.message;
        // `<path>` stands for the case's own path, which is only known once the case has made its
        // file.
        if (const auto at = expected.find(L"<path>"); at != std::wstring::npos)
            expected.replace(at, 6, path);
        EXPECT_EQ(dialogs.messages[0].text, expected) << c.what;
        EXPECT_EQ(dialogs.messages[0].owner, m.form.window()) << c.what;
        EXPECT_EQ(GetFocus(), m.control(Form1::Text1)) << c.what;
        EXPECT_EQ(test::findThreadWindow(frmContents::ClassName), nullptr) << c.what;
    }
}

// A file of two bytes passes the path checks but its directory cannot be read. Only the
// file-access error is shown. No contents window opens, and the main window stays enabled.
TEST(Form1ContentsItem, APackWhoseDirectoryCannotBeReadShowsOnlyTheMessage) {
    ScriptedDialogs dialogs;
    MainWithContents m;
    m.setText(Form1::Text1, m.packs.shortFile.wstring());
    SendMessageW(m.form.window(), WM_COMMAND, Form1::mnuContents, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              L"ファイルアクセスエラーです。\n" + m.packs.shortFile.wstring());
    EXPECT_EQ(test::findThreadWindow(frmContents::ClassName), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m.form.window()));
}

// Writes a pack with one entry per playable format, at 8000 Hz. If the first sound will not start,
// the test is skipped. Every other sound must start and report playing. The last, 1.5 seconds of
// 24-bit stereo, must play to its end within 20 seconds. Its data must be read from the pack in
// pieces of at most a quarter second, in more than four reads. A pack that is missing fails to
// play, and the output gives the system's reason for it.
TEST(WaveSoundOutputTest, EveryPlayableFormatStartsAndALongEntryIsRefilledToItsEnd) {
    // Under Wine the test's ALSA default is the null device (see CMakeLists.txt): the system's
    // wave output accepts and consumes the sound at its rate, with nothing to hear.
    test::TempDir folder;
    const auto pack = folder / "formats.fpk";
    struct Format {
        std::uint16_t tag;
        std::uint16_t channels;
        std::uint16_t bits;
        std::uint32_t tenths; ///< Length of the sound in tenths of a second.
    };
    const Format formats[] = {
        {WavePcm, 1, 8, 1},   {WavePcm, 2, 16, 1},       {WavePcm, 6, 16, 1},
        {WavePcm, 2, 32, 1},  {WaveIeeeFloat, 2, 32, 1}, {WaveIeeeFloat, 1, 32, 1},
        {WavePcm, 2, 24, 15}, // six quarter-second buffers' worth: refilled from the pack
    };
    test::PackBuilder builder;
    for (const Format& format : formats) {
        // Bytes = rate × channels × bits / 8 × tenths / 10. For 8-bit mono at one tenth of a
        // second that is 8000 × 1 × 1 × 1 / 10 = 800. For the last format it is 8000 × 2 × 3 × 15
        // / 10 = 72,000.
        const std::uint32_t bytes =
            8000u * format.channels * format.bits / 8u * format.tenths / 10u;
        builder.add("s.wav",
                    test::riffOf({test::formatChunk(format.tag, format.channels, 8000, format.bits),
                                  test::dataChunk(bytes, bytes)}));
    }
    builder.writeTo(pack);
    const PackContents contents = readPackContents(pack.u16string());
    ASSERT_EQ(contents.rows.size(), std::size(formats));

    test::FaultyFileSystem files;
    std::vector<std::size_t> reads;
    // Records the size of every read the output makes, to check below how it streams the sound.
    files.onRead = [&](std::size_t size) { reads.push_back(size); };
    WaveSoundOutput output(files);
    std::vector<EntrySound> sounds;
    for (const ContentsRow& row : contents.rows) {
        const std::optional<EntrySound> sound = playableSound(pack.u16string(), row);
        ASSERT_TRUE(sound) << row.index;
        sounds.push_back(*sound);
    }
    // The first sound doubles as a probe for a wave output device. Without one, nothing below
    // could pass.
    if (!output.play(sounds.front()))
        GTEST_SKIP() << "this system has no wave output device";
    output.stop();
    EXPECT_FALSE(output.playing());

    // Every sound but the last is started in turn. Each new play replaces the one before.
    for (std::size_t i = 0; i + 1 < sounds.size(); ++i) {
        EXPECT_TRUE(output.play(sounds[i])) << "format " << i;
        EXPECT_TRUE(output.playing());
        test::pumpMessages();
    }
    // A new sound takes the place of the one playing.
    reads.clear();
    ASSERT_TRUE(output.play(sounds.back()));
    const DWORD start = GetTickCount();
    // Waits in steps of at most 50 ms, handling messages so the output can be refilled, for up to
    // 20 seconds.
    while (output.playing() && GetTickCount() - start < 20000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        test::pumpMessages();
    }
    EXPECT_FALSE(output.playing()) << "the sound did not come to its end";
    // All of it came from the pack, a quarter of a second at a time at most, and more than the
    // buffers hold at once: they were refilled.
    const std::size_t quarter = 8000 * 2 * 3 / 4;
    std::size_t total = 0;
    for (const std::size_t size : reads) {
        EXPECT_LE(size, quarter);
        total += size;
    }
    EXPECT_GE(total, static_cast<std::size_t>(sounds.back().dataBytes));
    EXPECT_GT(reads.size(), 4u);

    // A copy of the first sound that points at a pack that does not exist, so opening it fails.
    EntrySound missing = sounds.front();
    missing.packPath = (folder / "missing.fpk").u16string();
    EXPECT_FALSE(output.play(missing));
    EXPECT_FALSE(output.playing());
    // The system's reason the file cannot be opened.
    const std::error_code reason = localFileSystem().openForReading(folder / "missing.fpk").error;
    ASSERT_TRUE(reason);
    EXPECT_EQ(output.failureReason(), pathFromUtf8(reasonText(reason)).u16string());
}

} // namespace
} // namespace echorift
