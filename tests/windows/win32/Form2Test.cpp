/*
 * GoogleTest tests of the Win32 progress window `Form2`, run through `Form2::Main`, which returns
 * only after the extraction ends. `ProgressRun` gathers one run's folder, pack, output folder,
 * faulty file system and scripted dialogs. Checks that need the live window run inside the file
 * system's `onRead` hook, because the window exists only during the run. `LabelTexts` hooks window
 * calls on this thread and records every text given to the two labels, in order, so the whole
 * sequence can be compared after the run.
 */
#include "Form2.h"
#include "FaultyFileSystem.h"
#include "PackBuilder.h"
#include "TempDir.h"
#include "Utf8Path.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

// The window is found by its class name among this thread's windows. After a run ends it must be
// null.
HWND progressWindow() {
    return test::findThreadWindow(Form2::ClassName);
}

/// Every text the progress window's labels are given, in order, caught on their way in.
class LabelTexts {
public:
    // The hook callback is a plain function, so it reaches the recorder through `s_current`. Only
    // one recorder may be alive at a time, and the hook covers only this thread.
    LabelTexts() {
        s_current = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId());
    }
    // The hook is removed before `s_current` is cleared, so the callback never sees a recorder
    // that is being destroyed.
    ~LabelTexts() {
        UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    // Copying is not allowed, since the hook and `s_current` belong to this one object.
    LabelTexts(const LabelTexts&) = delete;
    LabelTexts& operator=(const LabelTexts&) = delete;

    std::vector<std::wstring> entryLines;
    std::vector<std::wstring> percents;

private:
    static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
        // For `WH_CALLWNDPROC`, `lParam` points at the call about to reach the window procedure,
        // so the text is caught before the label stores it.
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Only `WM_SETTEXT` sent to windows whose root is the progress window counts. The window's
        // own title and other windows are ignored because of their control ids.
        if (code == HC_ACTION && call.message == WM_SETTEXT && s_current != nullptr &&
            GetAncestor(call.hwnd, GA_ROOT) == progressWindow()) {
            // The text is read as a wide string, so an empty text is recorded as an empty entry,
            // which the tests rely on.
            const std::wstring text = reinterpret_cast<const wchar_t*>(call.lParam);
            if (GetDlgCtrlID(call.hwnd) == Form2::Label1)
                s_current->entryLines.push_back(text);
            else if (GetDlgCtrlID(call.hwnd) == Form2::Label2)
                s_current->percents.push_back(text);
        }
        // The call is always passed on so the label still receives its text.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline LabelTexts* s_current = nullptr;
    HHOOK m_hook = nullptr;
};

// The member order matters: `folder` must be declared first, because `pack` and `out` are built
// from it.
struct ProgressRun {
    test::TempDir folder;
    std::filesystem::path pack = folder / "pack.fpk";
    std::filesystem::path out = folder / "out";
    test::FaultyFileSystem files;
    ScriptedDialogs dialogs;

    // The output folder is created up front so each run writes into an existing folder.
    ProgressRun() { std::filesystem::create_directory(out); }
    void main(std::int32_t nSkip = 0) {
        Form2::Main(ExtractionRequest{utf8FromPath(pack), utf8FromPath(out), nSkip}, files);
    }
};

// All checks run at the first read, when the run has already shown the window. The centre is
// compared by using sums of opposite edges, which are twice the centre, with a tolerance of 1.
// This avoids halving odd sizes.
TEST(Form2Window, ShowsCentredWithEmptyLabelsAndNoCloseCommand) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("a.wav", test::riffData(100));
    pack.writeTo(run.pack);
    bool looked = false;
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
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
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
        // A negative `lfHeight` is the character height in pixels: 12 points at the window's DPI.
        // At 96 DPI, for example, that is −MulDiv(12, 96, 72) = −16.
        EXPECT_EQ(font.lfHeight, -MulDiv(12, static_cast<int>(GetDpiForWindow(window)), 72));
        const auto Label1Style = GetWindowLongPtrW(GetDlgItem(window, Form2::Label1), GWL_STYLE);
        EXPECT_EQ(Label1Style & SS_TYPEMASK, SS_CENTER);
        // `SS_NOPREFIX` makes "&" in a name such as `b&c.bin` show as a literal character instead
        // of underlining the next letter.
        EXPECT_TRUE(Label1Style & SS_NOPREFIX);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(window, Form2::Label2), GWL_STYLE) & SS_TYPEMASK,
                  SS_RIGHT);

        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_LE(std::abs((frame.left + frame.right) -
                           (monitor.rcMonitor.left + monitor.rcMonitor.right)),
                  1);
        EXPECT_LE(std::abs((frame.top + frame.bottom) -
                           (monitor.rcMonitor.top + monitor.rcMonitor.bottom)),
                  1);
    };
    run.main();
    EXPECT_TRUE(looked);
    EXPECT_EQ(progressWindow(), nullptr);
}

// With one entry skipped, the entry line goes "" (the reset), then the skipped notice, then one
// line per entry. A non-RIFF entry's name is replaced by the "Not Wav format" line. The percentage
// is set only for handled entries: 2/4 = 50.0%, 3/4 = 75.0% and 4/4 = 100.0%.
TEST(Form2Progress, EachEntryShowsItsLineAndPercentage) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("s.wav", test::riffData(100, 1));
    pack.add("a.wav", test::riffData(100, 2));
    pack.add("b&c.bin", test::taggedData("OggS", 100));
    pack.add("\x89\xb9.wav", test::riffData(100, 3)); // "音.wav" in code page 932
    pack.writeTo(run.pack);
    LabelTexts texts;
    run.main(1);
    EXPECT_EQ(texts.entryLines, (std::vector<std::wstring>{
                                    L"", L"1... Skipped (s.wav)", L"2... a.wav", L"3... b&c.bin",
                                    L"3... Not Wav format (b&c.bin)", L"4... 音.wav"}));
    EXPECT_EQ(texts.percents, (std::vector<std::wstring>{L"", L"50.0%", L"75.0%", L"100.0%"}));
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"a.wav", "音.wav"}));
    EXPECT_TRUE(run.dialogs.messages.empty());
}

TEST(Form2Abort, DuringAMultiChunkEntryThatEntryIsFinishedAndNothingAfterIt) {
    ProgressRun run;
    test::PackBuilder pack;
    const std::vector<unsigned char> big = test::riffData(100008, 5);
    pack.add("big.wav", big);
    pack.add("next.wav", test::riffData(100, 6));
    pack.writeTo(run.pack);
    int chunksAfterAbort = -1;
    // Reads of 8 bytes are not counted as chunks. Counting starts after the first 30000-byte read,
    // which posts the clicks and is not counted itself.
    run.files.onRead = [&](std::size_t size) {
        if (chunksAfterAbort >= 0 && size <= 30000 && size != 8)
            ++chunksAfterAbort;
        if (size == 30000 && chunksAfterAbort < 0) {
            // Pressed twice while the first chunk is in hand; taken in at the next pump.
            const HWND abort = GetDlgItem(progressWindow(), Form2::Command1);
            PostMessageW(abort, BM_CLICK, 0, 0);
            PostMessageW(abort, BM_CLICK, 0, 0);
            chunksAfterAbort = 0;
        }
    };
    run.main();
    // The 100008-byte entry is 8 + 3 × 30000 + 10000 bytes.
    EXPECT_EQ(chunksAfterAbort, 3); // 30000, 30000 and 10000 bytes more
    EXPECT_EQ(test::readFileBytes(run.out / "big.wav"), test::expectedOutput(big));
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"big.wav"}));
    EXPECT_TRUE(run.dialogs.messages.empty());
    EXPECT_EQ(progressWindow(), nullptr);
}

// The click is posted at the very first read, before the first entry is handled. The second run
// reuses the same folder without a hook and must write `two.wav` too. Its first label texts must
// be empty, so no abort or text is carried over.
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

    run.files.onRead = nullptr;
    LabelTexts texts;
    run.main();
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav", "two.wav"}));
    ASSERT_FALSE(texts.entryLines.empty());
    EXPECT_EQ(texts.entryLines.front(), L"");
    EXPECT_EQ(texts.percents.front(), L"");
}

TEST(Form2Close, TheCloseCommandsAreRefusedWhileTheRunLasts) {
    ProgressRun run;
    test::PackBuilder pack;
    pack.add("one.wav", test::riffData(70008, 1));
    pack.add("two.wav", test::riffData(100, 2));
    pack.writeTo(run.pack);
    bool stillThere = true;
    // Both close commands are sent synchronously while a full chunk is being read. The window must
    // survive both, and the run must go on to write both files.
    run.files.onRead = [&](std::size_t size) {
        if (size != 30000)
            return;
        const HWND window = progressWindow();
        SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); // Alt+F4
        SendMessageW(window, WM_CLOSE, 0, 0);
        stillThere = stillThere && IsWindow(window);
    };
    run.main();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(test::fileNamesIn(run.out), (std::set<std::string>{"one.wav", "two.wav"}));
}

// No pack is written, so opening it fails. At the moment the message is shown, its owner must be
// the progress window, and that window must be visible.
TEST(Form2Failure, TheRunsMessageShowsOverTheProgressWindow) {
    ProgressRun run;
    HWND shownOver = nullptr;
    bool visible = false;
    run.dialogs.whileShown = [&](const ScriptedDialogs::Message& message) {
        shownOver = message.owner;
        visible = message.owner == progressWindow() && IsWindowVisible(message.owner);
    };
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

} // namespace
} // namespace echorift
