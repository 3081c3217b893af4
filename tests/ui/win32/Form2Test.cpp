/*
 * Tests the extraction progress window by running Form2::Main on packs built in a temporary
 * folder. Each run uses an injected file system, scripted dialogs and a ticking clock. The window
 * exists only while Main runs, so tests inspect it or send it input from the file system's onRead
 * callback; the run's pumps then process what was posted. ShownProgress records every label text
 * and bar position sent to the window, and the recorded order is checked after Main returns.
 * ProgressRun holds the state for one run and can be reused for a second run on the same pack and
 * output folder.
 */
#include "ui/win32/Form2.h"
#include "Win32TestSupport.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/FaultyFileSystem.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "support/TickingClock.h"
#include "ui/win32/WindowFonts.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

// Looks the window up by its class among this thread's windows; it is null before and after a run,
// which several tests assert.
HWND progressWindow() {
    return test::findThreadWindow(Form2::ClassName);
}

/// Every text the progress window's labels are given and every position its bar is set to, in
/// order, caught on their way in.
class ShownProgress {
public:
    // The hook is a WH_CALLWNDPROC hook limited to this thread, so it sees messages sent to the
    // window's controls before their window procedures run. s_current holds one recorder at a
    // time, so a second instance would take over recording.
    ShownProgress() {
        s_current = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId());
    }
    // Unhooks before clearing s_current, so the hook never runs while s_current is null for this
    // object.
    ~ShownProgress() {
        UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    ShownProgress(const ShownProgress&) = delete;
    ShownProgress& operator=(const ShownProgress&) = delete;

    std::vector<std::wstring> entryLines;
    std::vector<std::wstring> percents;
    std::vector<int> barPositions;

private:
    // Records only calls whose root window is the current progress window; with no window open,
    // progressWindow() is null and nothing matches. Label1 texts go to entryLines, Label2 texts to
    // percents and RunProgress positions to barPositions.
    static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_current != nullptr &&
            GetAncestor(call.hwnd, GA_ROOT) == progressWindow()) {
            const int id = GetDlgCtrlID(call.hwnd);
            if (call.message == WM_SETTEXT) {
                // WM_SETTEXT carries a pointer to the new text, valid only during the call, so it
                // is copied at once.
                const std::wstring text = reinterpret_cast<const wchar_t*>(call.lParam);
                if (id == Form2::Label1)
                    s_current->entryLines.push_back(text);
                else if (id == Form2::Label2)
                    s_current->percents.push_back(text);
            } else if (call.message == PBM_SETPOS && id == Form2::RunProgress) {
                // PBM_SETPOS carries the new position in wParam.
                s_current->barPositions.push_back(static_cast<int>(call.wParam));
            }
        }
        // Always chains, so recording never changes what the controls receive.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // The hook procedure is static and receives no user pointer, so the recorder is reached
    // through this static.
    static inline ShownProgress* s_current = nullptr;
    HHOOK m_hook = nullptr;
};

struct ProgressRun {
    test::TempDir folder;
    // pack and out are built from folder, which is declared first and so initialised first.
    std::filesystem::path pack = folder / "pack.fpk";
    std::filesystem::path out = folder / "out";
    test::FaultyFileSystem files;
    ScriptedDialogs dialogs;
    // A screen picture passes at every reading: every pump shows the run's latest state and looks
    // at the input, and every copy step is one chunk.
    test::TickingClock clock;

    // The output folder exists before the run, so a test can place something at an output path
    // before calling main.
    ProgressRun() { std::filesystem::create_directory(out); }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;
    // nSkip is the request's third field; with 1 the first entry is reported as skipped, with 99
    // the first 99 entries are.
    void main(std::int32_t nSkip = 0, HWND owner = nullptr) {
        Form2::Main(ExtractionRequest{utf8FromPath(pack), utf8FromPath(out), nSkip}, owner, files,
                    clock.reader());
    }
};

// All checks run inside onRead because the window only exists during the run; the owner is
// disabled to match a starting window that takes no input meanwhile.
TEST(Form2Window, ShowsCentredOwnedByTheStartingWindowWithEmptyLabelsAndNoCloseCommand) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("a.wav", test::riffData(100));
    pack.writeTo(run.pack);
    // The window the run was started from, which takes no input meanwhile.
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_DISABLED, 0,
                        0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    bool looked = false;
    // Reads happen many times per run; the flag makes the checks run only at the first one.
    run.files.onRead = [&](std::size_t) {
        if (looked)
            return;
        looked = true;
        const HWND window = progressWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(windowText(window), L"取り出し中...");
        const auto style = GetWindowLongPtrW(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_FALSE(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
        EXPECT_EQ(windowText(GetDlgItem(window, Form2::Command1)), L"中断");
        EXPECT_EQ(GetFocus(), GetDlgItem(window, Form2::Command1));
        EXPECT_EQ(windowText(GetDlgItem(window, Form2::Label1)), L"");
        EXPECT_EQ(windowText(GetDlgItem(window, Form2::Label2)), L"");

        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(
                       SendMessageW(GetDlgItem(window, Form2::Label1), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
        // A 12-point font at the window's DPI; at 96 DPI MulDiv(12, 96, 72) is 16, so lfHeight is
        // -16, a negative height meaning character height.
        EXPECT_EQ(font.lfHeight, -MulDiv(12, static_cast<int>(GetDpiForWindow(window)), 72));
        const auto Label1Style = GetWindowLongPtrW(GetDlgItem(window, Form2::Label1), GWL_STYLE);
        EXPECT_EQ(Label1Style & SS_TYPEMASK, SS_CENTER);
        EXPECT_TRUE(Label1Style & SS_NOPREFIX);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(window, Form2::Label2), GWL_STYLE) & SS_TYPEMASK,
                  SS_RIGHT);

        // The entry's progress: a thin bar under the button and the percentage, inside the
        // window, empty at first.
        const auto boxOf = [window](int id) {
            RECT box{};
            GetWindowRect(GetDlgItem(window, id), &box);
            // Treats the RECT as two POINTs and maps both corners from screen to the window's
            // client coordinates.
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
            return box;
        };
        const HWND bar = GetDlgItem(window, Form2::RunProgress);
        wchar_t barClass[32] = {};
        GetClassNameW(bar, barClass, 32);
        EXPECT_STREQ(barClass, PROGRESS_CLASSW);
        RECT client{};
        GetClientRect(window, &client);
        const RECT barBox = boxOf(Form2::RunProgress);
        EXPECT_GE(barBox.top, boxOf(Form2::Command1).bottom);
        EXPECT_GE(barBox.top, boxOf(Form2::Label2).bottom);
        EXPECT_GE(barBox.left, 0);
        EXPECT_LE(barBox.right, client.right);
        EXPECT_LE(barBox.bottom, client.bottom);
        // The bar is at most 6 pixels high at 96 DPI, scaled with the DPI: at 144 DPI the limit is
        // 9.
        EXPECT_LE(barBox.bottom - barBox.top,
                  MulDiv(6, static_cast<int>(GetDpiForWindow(window)), 96));
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);

        // The client area of 288 x 94 pixels, with a caption of 20 pixels and a dialog frame of
        // 3 around it, centred on the screen of 1024 x 768 with the half pixel dropped.
        ASSERT_TRUE(test::onTheTestScreen());
        // Width 288 + 2 * 3 = 294 and height 94 + 20 + 2 * 3 = 120; the left is (1024 - 294) / 2 =
        // 365 and the top is (768 - 120) / 2 = 324.
        EXPECT_EQ(test::frameOf(window), (test::Frame{365, 324, 294, 120}));
    };
    run.main(0, owner);
    EXPECT_TRUE(looked);
    // The window is destroyed before Main returns.
    EXPECT_EQ(progressWindow(), nullptr);
    DestroyWindow(owner);
}

TEST(Form2Progress, EachEntryShowsItsLineAndPercentage) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("s.wav", test::riffData(100, 1));
    pack.add("a.wav", test::riffData(100, 2));
    pack.add("b&c.bin", test::taggedData("OggS", 100));
    pack.add("\x89\xb9.wav", test::riffData(100, 3)); // "音.wav" in code page 932
    pack.writeTo(run.pack);
    ShownProgress texts;
    // Skipping one entry makes the first entry show as skipped while the other three are handled.
    run.main(1);
    // Each pump shows the latest line: "3... b&c.bin" was replaced before one came.
    EXPECT_EQ(texts.entryLines,
              (std::vector<std::wstring>{L"", L"1... Skipped (s.wav)", L"2... a.wav",
                                         L"3... Not Wav format (b&c.bin)", L"4... 音.wav"}));
    // The first text in each list is the empty text the window starts with.
    EXPECT_EQ(texts.percents, (std::vector<std::wstring>{L"", L"50.0%", L"75.0%", L"100.0%"}));
    // Only the two RIFF entries are written; the entry with other data is reported in its line and
    // leaves no file.
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"a.wav", "音.wav"}));
    // An entry that is not a wave file produces no message box.
    EXPECT_TRUE(run.dialogs.messages.empty());
}

// With a 1 ms tick the clock advances a little at every reading, so screen pictures come only
// every few entries.
TEST(Form2Progress, TheWindowTakesTheLatestTextsOncePerScreenPicture) {
    ProgressRun run;
    // A few readings of the clock for each entry: a picture every few entries.
    run.clock.tick = std::chrono::milliseconds(1);
    test::PackBuilder pack;
    constexpr int Entries = 300;
    for (int i = 1; i <= Entries; ++i)
        pack.add(std::to_string(i) + ".wav", test::riffData(100, static_cast<std::uint32_t>(i)));
    pack.writeTo(run.pack);
    ShownProgress shown;
    run.main();
    EXPECT_EQ(test::fileNamesIn(run.out).size(), static_cast<std::size_t>(Entries));
    // Index 0 is the initial empty text, so index 1 is the first entry's line.
    ASSERT_GE(shown.entryLines.size(), 2u) << "the first entry is shown at once";
    EXPECT_EQ(shown.entryLines[1], L"1... 1.wav");
    // Fewer than 150 line updates for 300 entries shows the texts are set once per picture, not
    // once per entry.
    EXPECT_LT(shown.entryLines.size(), static_cast<std::size_t>(Entries / 2));
}

// Runs once with a tick of PumpInterval, so every reading is due a pump, and once with a zero
// tick, so the clock never moves.
TEST(Form2Abort, DuringAMultiChunkEntryThatEntryIsFinishedAndNothingAfterIt) {
    // Whether or not pumps come within the entry (time stands still: none, and the steps grow),
    // the one after it looks at the input.
    for (const RunClock::duration tick : {RunClock::duration(PumpInterval), RunClock::duration()}) {
        SCOPED_TRACE(tick.count());
        ProgressRun run;
        run.clock.tick = tick;
        test::PackBuilder pack;
        const std::vector<unsigned char> big = test::riffData(100008, 5);
        pack.add("big.wav", big);
        pack.add("next.wav", test::riffData(100, 6));
        pack.writeTo(run.pack);
        int chunksAfterAbort = -1;
        run.files.onRead = [&](std::size_t size) {
            // After the abort, counts the chunk reads that follow, up to 30000 bytes each,
            // excluding 8-byte reads.
            if (chunksAfterAbort >= 0 && size <= 30000 && size != 8)
                ++chunksAfterAbort;
            // The first 30000-byte read is the big entry's first chunk; two clicks are posted so
            // the test also covers a repeated press.
            if (size == 30000 && chunksAfterAbort < 0) {
                // Pressed twice while the first chunk is in hand.
                const HWND abort = GetDlgItem(progressWindow(), Form2::Command1);
                PostMessageW(abort, BM_CLICK, 0, 0);
                PostMessageW(abort, BM_CLICK, 0, 0);
                chunksAfterAbort = 0;
            }
        };
        run.main();
        // The entry has 100008 - 8 = 100000 bytes; after the first 30000, reads of 30000, 30000
        // and 10000 finish it.
        EXPECT_EQ(chunksAfterAbort, 3); // 30000, 30000 and 10000 bytes more
        EXPECT_EQ(test::readFileBytes(run.out / "big.wav"), test::expectedOutput(big));
        // next.wav is never written, so the abort takes effect at the entry boundary.
        EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"big.wav"}));
        EXPECT_TRUE(run.dialogs.messages.empty());
        EXPECT_EQ(progressWindow(), nullptr);
    }
}

// 400 chunks of 30000 bytes plus an 8-byte header make one entry larger than the bar's width in
// pixels.
TEST(Form2Abort, TheBarMovesWithinALargeEntryAndTheAbortShowsAtOnce) {
    ProgressRun run;
    test::PackBuilder pack;
    // More chunks than the bar has pixels.
    constexpr int Chunks = 400;
    const std::vector<unsigned char> big = test::riffData(Chunks * 30000 + 8, 5);
    pack.add("big.wav", big);
    pack.add("next.wav", test::riffData(100, 6));
    pack.writeTo(run.pack);
    ShownProgress shown;
    int chunks = 0;
    int heard = 0;
    std::vector<int> seen;
    LRESULT barEnd = 0;
    run.files.onRead = [&](std::size_t size) {
        if (size != 30000)
            return;
        const HWND window = progressWindow();
        // PBM_GETRANGE with FALSE returns the bar's upper limit, used below to check how far the
        // first entry may fill it.
        barEnd = SendMessageW(GetDlgItem(window, Form2::RunProgress), PBM_GETRANGE, FALSE, 0);
        const HWND abort = GetDlgItem(window, Form2::Command1);
        // The click is posted at the first chunk; each later chunk checks that the button is
        // already disabled and shows the aborting caption.
        if (chunks++ == 0) {
            PostMessageW(abort, BM_CLICK, 0, 0);
            return;
        }
        // Taken in at the pump before this chunk: the button says it was heard, while the entry
        // is still copied.
        heard += !IsWindowEnabled(abort) && windowText(abort) == L"中断中..." ? 1 : 0;
        seen.push_back(static_cast<int>(
            SendMessageW(GetDlgItem(window, Form2::RunProgress), PBM_GETPOS, 0, 0)));
    };
    run.main();

    EXPECT_EQ(chunks, Chunks);
    // All chunks after the first, 400 - 1 = 399, saw the abort acknowledged while the copy went
    // on.
    EXPECT_EQ(heard, Chunks - 1);
    EXPECT_EQ(test::readFileBytes(run.out / "big.wav"), test::expectedOutput(big));
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"big.wav"}));
    // The bar fills as the copy goes on, a step for each pixel it grows, never one per chunk.
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back(), seen.front());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    ASSERT_GE(shown.barPositions.size(), 2u);
    // adjacent_find with greater_equal finds the first pair that does not rise, so reaching end
    // means every sent position is strictly higher than the one before, with no repeated values.
    EXPECT_TRUE(std::adjacent_find(shown.barPositions.begin(), shown.barPositions.end(),
                                   std::greater_equal<>()) == shown.barPositions.end());
    // Fewer position updates than chunks: the bar is set only when its shown value changes.
    EXPECT_LT(shown.barPositions.size(), static_cast<std::size_t>(Chunks));
    // The bar shows the whole run: the first of its two entries fills no more than half of it.
    EXPECT_GT(seen.back(), 0);
    // The big entry is the first of two, so the whole run's progress it reaches is at most half
    // the range.
    EXPECT_LE(seen.back(), barEnd / 2);
}

TEST(Form2Abort, EscPressesTheAbortButton) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("one.wav", test::riffData(100, 1));
    pack.add("two.wav", test::riffData(100, 2));
    pack.writeTo(run.pack);
    bool pressed = false;
    run.files.onRead = [&](std::size_t) {
        if (!pressed) {
            pressed = true;
            // Posts Esc to the focused button rather than clicking it; the run must stop as after
            // a click, with only the first entry written.
            PostMessageW(GetDlgItem(progressWindow(), Form2::Command1), WM_KEYDOWN, VK_ESCAPE, 0);
        }
    };
    run.main();
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav"}));
}

// Runs twice on the same ProgressRun to check that an abort in one run does not carry into the
// next.
TEST(Form2Abort, ANewRunStartsWithoutTheLastRunsAbortAndWithEmptyLabels) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("one.wav", test::riffData(100, 1));
    pack.add("two.wav", test::riffData(100, 2));
    pack.writeTo(run.pack);
    bool pressed = false;
    run.files.onRead = [&](std::size_t) {
        if (!pressed) {
            pressed = true;
            PostMessageW(GetDlgItem(progressWindow(), Form2::Command1), BM_CLICK, 0, 0);
        }
    };
    run.main();
    // An abort pressed before the first entry still lets that entry be handled.
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav"}));

    // Records only at the first read of the second run whether the button is enabled again and
    // shows its initial caption.
    std::optional<bool> fresh;
    run.files.onRead = [&](std::size_t) {
        const HWND abort = GetDlgItem(progressWindow(), Form2::Command1);
        if (!fresh)
            fresh = IsWindowEnabled(abort) && windowText(abort) == L"中断";
    };
    // Created only now, so the first recorded texts are the second run's starting texts.
    ShownProgress texts;
    run.main();
    EXPECT_EQ(fresh, std::optional<bool>(true));
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav", "two.wav"}));
    ASSERT_FALSE(texts.entryLines.empty());
    EXPECT_EQ(texts.entryLines.front(), L"");
    EXPECT_EQ(texts.percents.front(), L"");
}

// The first entry has 70000 bytes of data, read as 30000, 30000 and 10000, so two 30000-byte reads
// try to close the window mid-run.
TEST(Form2Close, TheCloseCommandsAreRefusedWhileTheRunLasts) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("one.wav", test::riffData(70008, 1));
    pack.add("two.wav", test::riffData(100, 2));
    pack.writeTo(run.pack);
    bool stillThere = true;
    run.files.onRead = [&](std::size_t size) {
        if (size != 30000)
            return;
        const HWND window = progressWindow();
        // SendMessageW is handled before it returns, so IsWindow below shows at once whether the
        // close was refused.
        SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); // Alt+F4
        SendMessageW(window, WM_CLOSE, 0, 0);
        stillThere = stillThere && IsWindow(window);
    };
    run.main();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav", "two.wav"}));
}

// 99 skipped entries make the index of the last two entries 100 and 101, so their lines are long
// enough to test trimming.
TEST(Form2EntryLine, ALineTooLongForTheLabelKeepsItsIndexAndTheNamesEnd) {
    ProgressRun run;
    test::PackBuilder pack;
    for (int i = 1; i < 100; ++i)
        pack.add(std::to_string(i) + ".wav", test::riffData(100, 1));
    // Names of 16 bytes, eight double-byte characters in code page 932.
    pack.add("\x89\xb9\x90\xba\x89\xb9\x90\xba\x89\xb9\x90\xba\x89\xb9\x90\xba",
             test::taggedData("OggS", 100)); // "音声音声音声音声"
    pack.add("\x8c\xf8\x89\xca\x89\xb9\x8c\xf8\x89\xca\x89\xb9\x8c\xf8\x89\xca",
             test::riffData(100, 2)); // "効果音効果音効果"
    pack.writeTo(run.pack);
    // The label's room and font, taken while the window is there.
    int room = 0;
    LOGFONTW labelFont{};
    run.files.onRead = [&](std::size_t) {
        if (room != 0)
            return;
        const HWND label = GetDlgItem(progressWindow(), Form2::Label1);
        RECT box{};
        GetClientRect(label, &box);
        room = box.right;
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof labelFont,
                   &labelFont);
    };
    ShownProgress shown;
    // Skips the 99 numbered entries so only the last two are handled in full.
    run.main(99);
    // The window and its font are gone after the run, so the font is rebuilt from the LOGFONT
    // captured during it.
    const FontHandle fontHandle(CreateFontIndirectW(&labelFont));
    const HFONT font = fontHandle.get();

    // The pumps show the last line of each entry.
    const std::vector<std::wstring> whole = {L"100... Not Wav format (音声音声音声音声)",
                                             L"101... 効果音効果音効果"};
    // One initial empty text plus one line for each of the 101 entries.
    ASSERT_EQ(shown.entryLines.size(), 102u);
    ASSERT_GT(textWidth(font, whole[0]), room) << "the fixture's line is too long for the label";
    ASSERT_LE(textWidth(font, whole[1]), room);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::wstring& line = shown.entryLines[100 + i];
        EXPECT_LE(textWidth(font, line), room) << i;
        if (textWidth(font, whole[i]) <= room) {
            EXPECT_EQ(line, whole[i]);
            continue;
        }
        // A trimmed line contains a U+2026 ellipsis where text was removed.
        const std::size_t cut = line.find(L'\u2026');
        ASSERT_NE(cut, std::wstring::npos) << i;
        EXPECT_EQ(line.substr(0, cut), whole[i].substr(0, cut));
        // The kept head is at least the 7 characters of "100... ", so the entry's index is never
        // cut.
        EXPECT_GE(cut, 7u);
        const std::wstring end = line.substr(cut + 1);
        EXPECT_EQ(whole[i].substr(whole[i].size() - end.size()), end);
        // The tail after the ellipsis is the full line's end, at least 3 characters of the name.
        EXPECT_GE(end.size(), 3u);
    }
}

// No pack is written, so opening it fails at the start of the run.
TEST(Form2Failure, TheRunsMessageShowsOverTheProgressWindow) {
    ProgressRun run;
    HWND shownOver = nullptr;
    bool visible = false;
    run.dialogs.whileShown = [&](const ScriptedDialogs::Message& message) {
        shownOver = message.owner;
        visible = message.owner == progressWindow() && IsWindowVisible(message.owner);
    };
    // Taken before main to show that no progress window exists before the run.
    const HWND before = progressWindow();
    run.main();
    EXPECT_EQ(before, nullptr);
    ASSERT_EQ(run.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.dialogs.messages[0].text, L"ファイルがオープンできません。");
    EXPECT_EQ(run.dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_NE(shownOver, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_EQ(progressWindow(), nullptr);
}

/// The system's reason for `code`, on the line below a file, as the failure messages show it.
std::wstring reasonLine(DWORD code) {
    // Wraps the Windows error code in the system category so reasonText gives the same text the
    // run's message uses, then puts it in parentheses on a new line.
    const std::error_code error(static_cast<int>(code), std::system_category());
    return L"\n(" + pathFromUtf8(reasonText(error)).wstring() + L")";
}

// A folder at the entry's output path makes creating that file fail with ERROR_ACCESS_DENIED.
TEST(Form2Failure, TheMessageNamesTheFileItConcerns) {
    ProgressRun run;
    // A folder stands where the output should go.
    std::filesystem::create_directory(run.out / pathFromUtf8("レ.wav"));
    test::PackBuilder pack;
    pack.add("\x83\x8c.wav", test::riffData(100)); // "レ.wav" in code page 932
    pack.writeTo(run.pack);
    run.main();
    ASSERT_EQ(run.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.dialogs.messages[0].text, L"ファイルアクセスエラーです。");
    // The detail names the output file, not the pack, followed by the system's reason.
    EXPECT_EQ(run.dialogs.messages[0].detail,
              test::widePath(run.out / pathFromUtf8("レ.wav")) + reasonLine(ERROR_ACCESS_DENIED));
    EXPECT_EQ(run.dialogs.messages[0].kind, MessageKind::Error);
}

// The second entry claims 40 bytes but only 20 follow, so reading it runs past the pack's end.
TEST(Form2Failure, ADamagedPackIsExplainedBelowItsPath) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("a.wav", test::riffData(100));
    pack.addClaiming("b.wav", test::riffData(20), 40); // the pack ends inside it
    pack.writeTo(run.pack);
    run.main();
    ASSERT_EQ(run.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.dialogs.messages[0].text, L"ファイルアクセスエラーです。");
    // For a damaged pack the detail is the pack's path followed by the run's own explanation in
    // parentheses, not a system reason.
    EXPECT_EQ(run.dialogs.messages[0].detail,
              test::widePath(run.pack) +
                  L"\n(2 番目の項目がパックの外にあります\n（パックが途中で切れています）)");
}

// Calls Main without an injected file system or clock, so the system's own message box is shown.
TEST(Form2Failure, TheSystemsMessageBoxShowsTheFileOnALineBelowTheMessage) {
    test::TempDir folder;
    const std::filesystem::path missing = folder / u8"ない.fpk";
    std::wstring title;
    std::wstring text;
    // whileModal runs the first function and calls the second once a dialog of class #32770
    // appears on this thread.
    bool stopIcon = false;
    test::whileModal(
        [&] {
            Form2::Main(ExtractionRequest{utf8FromPath(missing), utf8FromPath(folder.path()), 0});
        },
        [&] {
            const HWND box = test::findThreadWindow(L"#32770");
            title = windowText(box);
            // 0xFFFF is the identifier of the system message box's text control.
            text = windowText(GetDlgItem(box, 0xFFFF));
            // The message box's children are searched for the shared stop (hand) icon, which shows
            // that an error kind was used.
            struct IconSearch {
                HICON hand;
                bool found;
            } search{LoadIconW(nullptr, IDI_HAND), false};
            EnumChildWindows(
                box,
                [](HWND child, LPARAM data) -> BOOL {
                    auto& wanted = *reinterpret_cast<IconSearch*>(data);
                    const auto icon =
                        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                    wanted.found = wanted.found || (icon != nullptr && icon == wanted.hand);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            stopIcon = search.found;
            // Pressing OK closes the box so Main can return and the test can check what it saw.
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        },
        L"#32770");
    EXPECT_EQ(title, L"Echorift");
    EXPECT_EQ(text, L"ファイルがオープンできません。\n" + test::widePath(missing) +
                        reasonLine(ERROR_FILE_NOT_FOUND));
    // The text holds the message, then the missing file's path and the reason on the lines below
    // it.
    EXPECT_TRUE(stopIcon);
}

} // namespace
} // namespace echorift
