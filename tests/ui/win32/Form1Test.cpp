/*
 * Drives the main window with real Win32 messages and checks what it shows and does. Covered are
 * its starting fields and position, captions, tab order, limits and layout at several DPIs, plus
 * its menus and tooltips. Also covered are the skip box's typing filter, trimming, dropped files,
 * hand-overs from a second start, the run button's checks, the choosers and the first output
 * folder. Most tests use RecordedForm, whose run function only records the request and its owner
 * and returns a preset summary. ScriptedDialogs takes the message boxes, choosers and shell calls
 * and records them. The Road tests use a plain Form1, whose run really writes the pack's entries
 * to disk.
 */
#include "ui/win32/Form1.h"
#include "Win32TestSupport.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "ui/win32/Form2.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/SingleInstance.h"
#include "ui/win32/WindowFonts.h"
#include "ui/win32/frmAbout.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

/// A shown main window whose runs are only recorded.
struct RecordedForm {
    // The run function captures this, so it uses runs, runOwners, duringRun and summary. These are
    // declared before form, so they are built before it and destroyed after it.
    explicit RecordedForm(std::wstring_view arguments = L"")
        : form(arguments, [this](const ExtractionRequest& request, HWND owner) {
              runs.push_back(request);
              runOwners.push_back(owner);
              // Runs while the form is still inside its run, so a test can look at the window or
              // hand over a second start at that moment.
              if (duringRun)
                  duringRun();
              // The summary returned here decides the form's status line, so tests set it before
              // clicking.
              return summary;
          }) {
        form.show();
        // Pumped after showing, so messages the window posted to itself at start are handled
        // before a test reads it.
        test::pumpMessages();
    }
    HWND control(int id) const { return GetDlgItem(form.window(), id); }
    void setText(int id, const std::wstring& text) const {
        SetWindowTextW(control(id), text.c_str());
    }
    std::wstring text(int id) const { return windowText(control(id)); }
    // BM_CLICK makes the button send its WM_COMMAND to the form, just as a mouse click would.
    void click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }

    // One request per run the form started, in order.
    std::vector<ExtractionRequest> runs;
    /// The window each run's progress window was to be owned by.
    std::vector<HWND> runOwners;
    std::function<void()> duringRun;
    // Stays default-constructed until a test sets one.
    RunSummary summary;
    // Declared last, because its constructor receives the run function that uses the members
    // above.
    Form1 form;
};

/// A pack of one small RIFF entry, and an empty file, in a folder of their own.
struct Packs {
    // The pack holds one RIFF entry of 100 bytes. empty is made by opening it in binary mode and
    // flushing, which leaves a file of size 0.
    Packs() {
        test::PackBuilder pack;
        pack.add("a.wav", test::riffData(100));
        pack.writeTo(ready);
        std::ofstream(empty, std::ios::binary).flush();
    }
    test::TempDir folder;
    // ready and empty are built from folder, which is declared first and so exists before them.
    // The Japanese name exercises wide paths.
    std::filesystem::path ready = folder / u8"音声.fpk";
    std::filesystem::path empty = folder / "empty.fpk";
};

std::wstring wide(const std::filesystem::path& path) {
    return path.wstring();
}

TEST(Form1Load, FieldsStartFilledInAndTheWindowIsCentred) {
    // A quoted path followed by a space. The arguments reach the pack box exactly as given, quotes
    // and space included.
    const std::wstring arguments = L"\"C:\\my packs\\a.fpk\" ";
    RecordedForm f(arguments);
    EXPECT_EQ(f.text(Form1::Text1), arguments);
    EXPECT_EQ(f.text(Form1::Text2), programFolder());
    // The skip box starts at 0 and stays disabled until Check1 is ticked.
    EXPECT_EQ(f.text(Form1::Text3), L"0");
    EXPECT_FALSE(IsWindowEnabled(f.control(Form1::Text3)));
    EXPECT_EQ(SendMessageW(f.control(Form1::Check1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), f.control(Form1::Text1));
    EXPECT_EQ(windowText(f.form.window()), L"fpk音声WAV取り出しツール");

    // A minimize box but no maximize box and no sizing frame, so the window keeps its size.
    const auto style = GetWindowLongPtrW(f.form.window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // Wine's user-interface font needs 120 pixels for the pack label's 105 and 17 + 6 for a
    // field's 18, so the client area of 279 x 124 pixels grows to 319 x 158. With a dialog frame
    // of 3, a caption and a menu bar of 20 each: 325 x 204, and the status line below, centred
    // on the screen of 1024 x 768 with the half pixel dropped.
    ASSERT_TRUE(test::onTheTestScreen());
    RECT status{};
    GetWindowRect(f.control(Form1::StatusBar), &status);
    // The status bar's own height is added to the 204 pixels of the rest, since its height follows
    // its font.
    const int height = 204 + static_cast<int>(status.bottom - status.top);
    // The left edge is (1024 - 325) / 2 = 349 in whole pixels. The top centres the full height the
    // same way.
    EXPECT_EQ(test::frameOf(f.form.window()), (test::Frame{349, (768 - height) / 2, 325, height}));
}

TEST(Form1Controls, CaptionsTabOrderAndLimits) {
    RecordedForm f;
    EXPECT_EQ(f.text(Form1::Label1_0), L"ターゲットファイル名");
    EXPECT_EQ(f.text(Form1::Label1_2), L"出力先フォルダ");
    EXPECT_EQ(f.text(Form1::Label1_4), L"最初の");
    EXPECT_EQ(f.text(Form1::Label1_3), L"個のファイルは無視する。");
    EXPECT_EQ(f.text(Form1::Command3), L"参照...");
    EXPECT_EQ(f.text(Form1::Command2), L"参照...");
    EXPECT_EQ(f.text(Form1::Command1), L"取り出し実行");

    // Ticking Check1 enables Text3. GetNextDlgTabItem skips disabled controls, so without the tick
    // Text3 would be missing from the order.
    f.click(Form1::Check1);
    // The order wraps from Command1 back to Text1.
    const std::vector<int> order = {Form1::Text1,    Form1::Command3, Form1::Text2,
                                    Form1::Command2, Form1::Check1,   Form1::Text3,
                                    Form1::Command1, Form1::Text1};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(GetNextDlgTabItem(f.form.window(), f.control(order[i]), FALSE),
                  f.control(order[i + 1]))
            << "after control " << order[i];

    // Any path the system allows can be typed or pasted.
    EXPECT_EQ(SendMessageW(f.control(Form1::Text1), EM_GETLIMITTEXT, 0, 0), 32767);
    EXPECT_EQ(SendMessageW(f.control(Form1::Text2), EM_GETLIMITTEXT, 0, 0), 32767);
    // The skip box takes at most 4 characters.
    EXPECT_EQ(SendMessageW(f.control(Form1::Text3), EM_GETLIMITTEXT, 0, 0), 4);
}

TEST(Form1Controls, EnterPressesTheFocusedButton) {
    ScriptedDialogs dialogs;
    RecordedForm f;
    // The key goes through IsDialogMessageW, as a dialog's message loop would send it. When the
    // dialog manager does not take it, it is dispatched to the control itself.
    const auto enterOn = [&](int id) {
        SetFocus(f.control(id));
        MSG down{f.control(id), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        if (!IsDialogMessageW(f.form.window(), &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        test::pumpMessages();
    };
    // Enter on Command3 opens the pack chooser, and on Command2 the folder chooser, as the
    // scripted records show.
    enterOn(Form1::Command3);
    EXPECT_EQ(dialogs.openFiles.size(), 1u);
    enterOn(Form1::Command2);
    EXPECT_EQ(dialogs.folders.size(), 1u);
    enterOn(Form1::Text1);
    EXPECT_TRUE(dialogs.messages.empty()) << "Enter in a field presses nothing";
    // The pack box is empty from the start, so Enter on Command1 fails the first check and shows
    // its message.
    enterOn(Form1::Command1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, L"ターゲットファイル名を入力してください。");
}

TEST(Form1Status, TheStatusLineBelowTheLayoutSaysHowTheLastRunEnded) {
    ScriptedDialogs dialogs;
    Packs packs;
    RecordedForm f;
    const HWND status = f.control(Form1::StatusBar);
    ASSERT_NE(status, nullptr);
    // The window draws the status, wrapped; the bar holds it as its part's data.
    const auto statusText = [status] {
        const auto* text =
            reinterpret_cast<const wchar_t*>(SendMessageW(status, SB_GETTEXTW, 0, 0));
        return std::wstring(text != nullptr ? text : L"");
    };
    EXPECT_EQ(statusText(), L"");
    RECT bar{};
    RECT button{};
    GetWindowRect(status, &bar);
    GetWindowRect(f.control(Form1::Command1), &button);
    // The bar lies below the run button, and its bottom meets the bottom of the client area.
    EXPECT_GE(bar.top, button.bottom);
    RECT client{};
    GetClientRect(f.form.window(), &client);
    // Converts from screen coordinates to the form's client coordinates, taking the RECT as its
    // two corner POINTs.
    MapWindowPoints(nullptr, f.form.window(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);

    f.setText(Form1::Text1, wide(packs.ready));
    f.setText(Form1::Text2, wide(packs.folder.path()));
    // An abort with 1204 in its second field. The status shows the number grouped as 1,204.
    f.summary = {RunOutcome::Aborted, 1204, 0, 1204, 0, ""};
    f.click(Form1::Command1);
    EXPECT_EQ(statusText(), L"中断しました: 1,204 個目まで書き出しました");
    // Finished with 12 written and 2 not WAV. The long status line is broken before its opening
    // bracket.
    f.summary = {RunOutcome::Finished, 12, 2, 14, 0, ""};
    f.click(Form1::Command1);
    // Broken between phrases, where the window's width would otherwise break a word.
    EXPECT_EQ(statusText(),
              L"完了: 12 個のファイルを書き出しました\n（2 個は WAV ではありません）");
    // Each click showed only its confirmation. How the run ended goes to the status line, not to a
    // message box.
    EXPECT_EQ(dialogs.messages.size(), 2u) << "the confirmations alone";
    // Two lines of the bar's font: the whole status shows, wrapped.
    GetWindowRect(status, &bar);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0));
    EXPECT_GE(bar.bottom - bar.top, 2 * lineHeight(font));
    // Another pack: the status told of the last one.
    f.setText(Form1::Text1, wide(packs.ready) + L" ");
    EXPECT_EQ(statusText(), L"");
}

TEST(Form1SecondStart, AHandedPackLandsInThePackBoxUnlessARunLasts) {
    ScriptedDialogs dialogs;
    Packs packs;
    RecordedForm f;
    const std::wstring handed = L"C:\\ユーザー\\ボイス パック\\第 1 章.fpk";
    // The window is minimized first, so the hand-over must also restore it.
    ShowWindow(f.form.window(), SW_MINIMIZE);
    EXPECT_TRUE(SingleInstance::handOver(handed, f.form.window()));
    EXPECT_EQ(f.text(Form1::Text1), handed);
    EXPECT_FALSE(IsIconic(f.form.window()));

    // Another program's WM_COPYDATA is no second start.
    COPYDATASTRUCT other{1, 4, const_cast<wchar_t*>(L"xy")};
    // A WM_COPYDATA with dwData 1, carrying the four bytes of two wide characters, is answered 0
    // and changes nothing.
    EXPECT_EQ(SendMessageW(f.form.window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(f.text(Form1::Text1), handed);

    f.setText(Form1::Text1, wide(packs.ready));
    f.setText(Form1::Text2, wide(packs.folder.path()));
    // During a run the hand-over is still accepted, yet afterwards the pack box keeps the path the
    // run used.
    f.duringRun = [&] { EXPECT_TRUE(SingleInstance::handOver(handed, f.form.window())); };
    f.click(Form1::Command1);
    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_EQ(f.text(Form1::Text1), wide(packs.ready));
}

TEST(Form1Controls, EveryCaptionFitsAndEveryControlLiesInsideTheWindow) {
    RecordedForm f;
    RECT client{};
    GetClientRect(f.form.window(), &client);
    for (const int id : {Form1::Label1_0, Form1::Label1_2, Form1::Label1_3, Form1::Label1_4,
                         Form1::Command1, Form1::Command2, Form1::Command3, Form1::Text1,
                         Form1::Text2, Form1::Text3, Form1::Check1}) {
        // Each control must lie inside the client area and be tall enough for one line of its own
        // font. Each caption must also be wide enough for its text.
        const HWND control = f.control(id);
        RECT box{};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, f.form.window(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_GE(box.left, 0) << id;
        EXPECT_LE(box.right, client.right) << id;
        EXPECT_LE(box.bottom, client.bottom) << id;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << id;
        EXPECT_LE(lineHeight(font), box.bottom - box.top) << id;
        // Fields scroll; every caption must show whole.
        if (id != Form1::Text1 && id != Form1::Text2 && id != Form1::Text3) {
            EXPECT_LE(textWidth(font, windowText(control)), box.right - box.left) << id;
        }
    }
    // The labels beside the browse buttons end before them.
    for (const auto& [label, button] : {std::pair{Form1::Label1_0, Form1::Command3},
                                        std::pair{Form1::Label1_2, Form1::Command2}}) {
        RECT labelBox{};
        RECT buttonBox{};
        GetWindowRect(f.control(label), &labelBox);
        GetWindowRect(f.control(button), &buttonBox);
        // A label's text, measured from its left edge in its own font, must end at or before the
        // left edge of its browse button.
        EXPECT_LE(labelBox.left + textWidth(reinterpret_cast<HFONT>(
                                                SendMessageW(f.control(label), WM_GETFONT, 0, 0)),
                                            f.text(label)),
                  buttonBox.left);
    }
}

TEST(Form1Controls, MenusWithAccessKeysAndToolTips) {
    RecordedForm f;
    const HMENU bar = GetMenu(f.form.window());
    // Reads a menu item's caption by position. 64 characters are enough for every caption checked
    // here.
    const auto caption = [](HMENU menu, UINT position) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
        return std::wstring(text);
    };
    EXPECT_EQ(caption(bar, 0), L"ファイル(&F)");
    EXPECT_EQ(caption(GetSubMenu(bar, 0), 0), L"出力先フォルダを開く(&O)");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 0), static_cast<UINT>(Form1::mnuOpenOut));
    EXPECT_EQ(caption(GetSubMenu(bar, 0), 1), L"内容一覧(&L)...");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 1), static_cast<UINT>(Form1::mnuContents));
    EXPECT_EQ(caption(GetSubMenu(bar, 0), 2), L"まとめて取り出す(&B)...");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 2), static_cast<UINT>(Form1::mnuBatch));
    // Position 3 is a separator between the batch item and Exit.
    EXPECT_EQ(GetMenuState(GetSubMenu(bar, 0), 3, MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(caption(GetSubMenu(bar, 0), 4), L"終了(&X)");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 4), static_cast<UINT>(Form1::mnuEnd));
    EXPECT_EQ(caption(bar, 1), L"ヘルプ(&H)");
    EXPECT_EQ(caption(GetSubMenu(bar, 1), 0), L"バージョン情報(&A)...");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), static_cast<UINT>(Form1::mnuVer));
    // Every item has its access key.
    for (int menu = 0; menu < 2; ++menu) {
        for (int item = 0; item < GetMenuItemCount(GetSubMenu(bar, menu)); ++item) {
            // Separators have no caption, so only the other items must carry an ampersand.
            if ((GetMenuState(GetSubMenu(bar, menu), item, MF_BYPOSITION) & MF_SEPARATOR) == 0) {
                EXPECT_NE(caption(GetSubMenu(bar, menu), item).find(L'&'), std::wstring::npos)
                    << menu << "," << item;
            }
        }
    }

    HWND tips = nullptr;
    // Tooltip windows are top-level, so they are searched by class among all windows and picked by
    // their owner, the form.
    for (HWND window = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(window, GW_OWNER) == f.form.window())
            tips = window;
    ASSERT_NE(tips, nullptr);
    const auto tipOf = [&](int id) {
        wchar_t text[128] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = f.form.window();
        // Each tool is looked up by its control's HWND as uId. TTM_GETTEXTW's wParam gives the
        // 128-character size of the buffer.
        tool.uId = reinterpret_cast<UINT_PTR>(f.control(id));
        tool.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    EXPECT_EQ(tipOf(Form1::Command3), L"ターゲットファイル選択");
    EXPECT_EQ(tipOf(Form1::Command2), L"フォルダ選択");
    EXPECT_EQ(tipOf(Form1::Check1), L"最初の方のファイルが不要な場合はチェックしてください。");
    EXPECT_EQ(tipOf(Form1::Command1), L"取り出しを開始します。");
}

TEST(Form1Controls, AMoveToAScreenOfHigherDpiScalesTheWindowAndItsFont) {
    RecordedForm f;
    const UINT dpi = GetDpiForWindow(f.form.window());
    const auto sizes = [&] {
        RECT client{};
        GetClientRect(f.form.window(), &client);
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(f.control(Form1::Label1_0), WM_GETFONT, 0, 0));
        return std::vector<int>{client.right, client.bottom, lineHeight(font)};
    };
    const std::vector<int> before = sizes();
    RECT suggested{};
    GetWindowRect(f.form.window(), &suggested);
    // Doubles the DPI and suggests the window's current rectangle; the form must rescale its own
    // layout and fonts.
    SendMessageW(f.form.window(), WM_DPICHANGED, MAKEWPARAM(dpi * 2, dpi * 2),
                 reinterpret_cast<LPARAM>(&suggested));
    const std::vector<int> after = sizes();
    // The layout follows the new font's own measures, so twice the DPI is about twice the size.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Integer bounds of 1.8 and 2.2 times the earlier size. A client width of 319, for
        // example, must land between 574 and 701.
        EXPECT_GE(after[i], before[i] * 18 / 10) << i;
        EXPECT_LE(after[i], before[i] * 22 / 10) << i;
    }
}

TEST(Form1Controls, AtEveryScaleNoFieldCoversTheBrowseButtonAboveIt) {
    RecordedForm f;
    const UINT dpi = GetDpiForWindow(f.form.window());
    // Each step is scaled from the starting DPI and the last step returns to it, so shrinking
    // after growing is checked too.
    for (const UINT scaled : {dpi * 3 / 2, dpi * 2, dpi}) {
        RECT suggested{};
        GetWindowRect(f.form.window(), &suggested);
        SendMessageW(f.form.window(), WM_DPICHANGED, MAKEWPARAM(scaled, scaled),
                     reinterpret_cast<LPARAM>(&suggested));
        for (const auto& [button, field] :
             {std::pair{Form1::Command3, Form1::Text1}, std::pair{Form1::Command2, Form1::Text2}}) {
            RECT buttonBox{};
            RECT fieldBox{};
            GetWindowRect(f.control(button), &buttonBox);
            GetWindowRect(f.control(field), &fieldBox);
            // At every scale the field must start no higher than the bottom of the browse button
            // above it.
            EXPECT_LE(buttonBox.bottom, fieldBox.top) << scaled << " dpi, button " << button;
        }
    }
}

TEST(Form1Check1, EnablesTheSkipBoxWithoutTouchingItsText) {
    RecordedForm f;
    // Clicking twice enables and then disables the box; its 0 is never rewritten.
    f.click(Form1::Check1);
    EXPECT_TRUE(IsWindowEnabled(f.control(Form1::Text3)));
    EXPECT_EQ(f.text(Form1::Text3), L"0");
    f.click(Form1::Check1);
    EXPECT_FALSE(IsWindowEnabled(f.control(Form1::Text3)));
    EXPECT_EQ(f.text(Form1::Text3), L"0");
}

struct TypedCase {
    const char* name;
    std::wstring typed;
    std::wstring shown;
};

void PrintTo(const TypedCase& value, std::ostream* out) {
    *out << value.name;
}

class Form1Text3Typing : public ::testing::TestWithParam<TypedCase> {};

TEST_P(Form1Text3Typing, LettersAreDroppedAndAFifthCharacterIsRefused) {
    RecordedForm f;
    f.click(Form1::Check1);
    const HWND field = f.control(Form1::Text3);
    SetFocus(field);
    // Selecting all and pressing backspace empties the box before the characters are typed, one
    // WM_CHAR each.
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (const wchar_t typed : GetParam().typed)
        SendMessageW(field, WM_CHAR, typed, 0);
    EXPECT_EQ(windowText(field), GetParam().shown);
}

// ASCII letters are dropped, while signs, points and spaces pass. Full-width digits become ASCII
// digits, but a full-width letter passes as typed. The 4-character limit refuses a fifth
// character, and backspace deletes as usual.
INSTANTIATE_TEST_SUITE_P(Form1, Form1Text3Typing,
                         ::testing::Values(TypedCase{"Letters", L"a1Zb2z", L"12"},
                                           TypedCase{"SignsAndPoints", L"-3.5", L"-3.5"},
                                           TypedCase{"Spaces", L" 7 ", L" 7 "},
                                           TypedCase{"FullWidthDigits", L"１２", L"12"},
                                           TypedCase{"FullWidthAmongLetters", L"１ａa３", L"1ａ3"},
                                           TypedCase{"FifthCharacter", L"12345", L"1234"},
                                           TypedCase{"BackspacePasses", L"12\b3", L"13"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form1Text3, FullWidthDigitsTypedOrPastedCountAsTheirAsciiDigits) {
    const Packs packs;
    ScriptedDialogs dialogs;
    RecordedForm f;
    f.setText(Form1::Text1, wide(packs.ready));
    f.click(Form1::Check1);
    const HWND field = f.control(Form1::Text3);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_CHAR, VK_BACK, 0);
    for (const wchar_t typed : std::wstring(L"１２"))
        SendMessageW(field, WM_CHAR, typed, 0);
    // Typed at the caret, which stays after the last digit.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // The caret ends after the two converted digits, at 2, as if ASCII digits had been typed.
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    f.click(Form1::Command1);
    ASSERT_EQ(f.runs.size(), 1u);
    // "１２" is read as a skip count of 12.
    EXPECT_EQ(f.runs[0].nSkip, 12);

    // Pasted over the whole text.
    ASSERT_TRUE(OpenClipboard(f.form.window()));
    EmptyClipboard();
    const std::wstring pasted = L"３４";
    // The clipboard text needs its null terminator, hence size + 1 wide characters. After
    // SetClipboardData the system owns the memory, so it is not freed here.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(field, EM_SETSEL, 0, -1);
    // Pasting over the selection converts the full-width digits too.
    SendMessageW(field, WM_PASTE, 0, 0);
    EXPECT_EQ(windowText(field), L"34");
}

TEST(Form1Trimming, WhenTheFocusMovesToAnotherControlOfTheWindow) {
    RecordedForm f;
    f.click(Form1::Check1);
    for (const int id : {Form1::Text1, Form1::Text2, Form1::Text3}) {
        // The leading and trailing spaces go, while the tab and the inner space stay, so only the
        // space character is trimmed.
        f.setText(id, L"  \t1 2  ");
        SetFocus(f.control(id));
        // Moving the focus to another control of the form is what triggers the trim.
        SetFocus(f.control(Form1::Command1));
        EXPECT_EQ(f.text(id), L"\t1 2") << id;
    }
    // The ideographic space is not a space to trim.
    f.setText(Form1::Text1, L"\u3000a\u3000");
    SetFocus(f.control(Form1::Text1));
    SetFocus(f.control(Form1::Text2));
    EXPECT_EQ(f.text(Form1::Text1), L"\u3000a\u3000");
}

TEST(Form1Trimming, NotWhenTheFocusLeavesTheWindow) {
    RecordedForm f;
    f.setText(Form1::Text1, L"  a  ");
    SetFocus(f.control(Form1::Text1));
    // A separate top-level edit window, outside the form, takes the focus.
    const HWND elsewhere = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20,
                                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFocus(elsewhere);
    EXPECT_EQ(f.text(Form1::Text1), L"  a  ");
    DestroyWindow(elsewhere);
}

class Form1Drop : public ::testing::TestWithParam<int> {};

TEST_P(Form1Drop, TakesTheFirstPathTrimmedWithTheCaretAtTheEndAndTheFocus) {
    RecordedForm f;
    SetFocus(f.control(Form1::Command1));
    const HWND field = f.control(GetParam());
    // Several packs on the pack box are a batch; the folder field takes the first.
    std::vector<std::wstring> paths{L"  C:\\パック\\a b.fpk "};
    // The folder field gets a second path and keeps only the first.
    if (GetParam() == Form1::Text2)
        paths.push_back(L"C:\\other.fpk");
    test::dropFiles(field, paths);
    EXPECT_EQ(windowText(field), L"C:\\パック\\a b.fpk");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // The caret sits after the 14th character of C:\パック\a b.fpk, each Japanese character counting
    // as one.
    EXPECT_EQ(start, 14u);
    EXPECT_EQ(end, 14u);
    EXPECT_EQ(GetFocus(), field);
    // Both fields accept dropped files.
    EXPECT_TRUE(GetWindowLongPtrW(field, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

INSTANTIATE_TEST_SUITE_P(Form1, Form1Drop, ::testing::Values(Form1::Text1, Form1::Text2),
                         [](const auto& info) {
                             // Each instance is named after the id of the control it tests.
                             return std::string(info.param == Form1::Text1 ? "Text1" : "Text2");
                         });

TEST(Form1Drop, NothingLandsFromAnEmptyListABlankPathOrDuringARun) {
    RecordedForm f(L"before");
    const HWND field = f.control(Form1::Text1);
    // An empty drop and a blank path both leave the field unchanged.
    test::dropFiles(field, {});
    test::dropFiles(field, {L"   "});
    EXPECT_EQ(windowText(field), L"before");
    // A disabled window, as during a run, ignores a drop too.
    EnableWindow(f.form.window(), FALSE);
    test::dropFiles(field, {L"C:\\a.fpk"});
    EnableWindow(f.form.window(), TRUE);
    EXPECT_EQ(windowText(field), L"before");
    // The skip box takes no drops.
    EXPECT_FALSE(GetWindowLongPtrW(f.control(Form1::Text3), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST(Form1Command1, AClickTrimsText1ThenAFailedCheckShowsItsMessageAndGivesText1TheFocus) {
    ScriptedDialogs dialogs;
    RecordedForm f;
    // Spaces only: the click trims them away, which fails the first check.
    f.setText(Form1::Text1, L"   ");
    SetFocus(f.control(Form1::Text1));
    f.click(Form1::Command1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, L"ターゲットファイル名を入力してください。");
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].owner, f.form.window());
    EXPECT_TRUE(f.runs.empty());
    EXPECT_EQ(GetFocus(), f.control(Form1::Text1));
    EXPECT_TRUE(IsWindowEnabled(f.form.window()));
}

TEST(Form1Command1, EnterAndEscPressNothing) {
    const Packs packs;
    ScriptedDialogs dialogs;
    RecordedForm f;
    f.setText(Form1::Text1, wide(packs.ready));
    // In a dialog, Enter and Esc would usually press the default or cancel button. In the pack box
    // they press nothing, and the window stays.
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        SetFocus(f.control(Form1::Text1));
        MSG down{f.control(Form1::Text1), WM_KEYDOWN, key, 0, 0, {}};
        IsDialogMessageW(f.form.window(), &down);
        test::pumpMessages();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(f.runs.empty());
    EXPECT_TRUE(IsWindow(f.form.window()));
}

TEST(Form1Command1, TheRunGetsTheFieldsAndTheWindowTakesNoInputUntilItReturns) {
    const Packs packs;
    ScriptedDialogs dialogs;
    RecordedForm f;
    std::vector<bool> enabledDuringRun;
    // Records whether the window and the run button are enabled while the run is inside it.
    f.duringRun = [&] {
        enabledDuringRun = {IsWindowEnabled(f.form.window()) != FALSE,
                            IsWindowEnabled(f.control(Form1::Command1)) != FALSE};
    };
    f.setText(Form1::Text1, wide(packs.ready));
    const std::wstring folder = packs.folder.path().wstring();
    // The folder gets a trailing backslash and the skip box gets 3.5.
    f.setText(Form1::Text2, folder + L"\\");
    f.click(Form1::Check1);
    f.setText(Form1::Text3, L"3.5");
    f.click(Form1::Command1);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirm);
    EXPECT_EQ(dialogs.messages[0].owner, f.form.window());
    ASSERT_EQ(f.runs.size(), 1u);
    // src and OutDir are in UTF-8, and OutDir has lost the trailing backslash.
    EXPECT_EQ(f.runs[0].src, utf8FromPath(packs.ready));
    EXPECT_EQ(f.runs[0].OutDir, utf8FromPath(packs.folder.path()));
    // 3.5 in the skip box is taken as 4.
    EXPECT_EQ(f.runs[0].nSkip, 4);
    EXPECT_EQ(f.runOwners, std::vector<HWND>{f.form.window()});
    EXPECT_EQ(enabledDuringRun, (std::vector<bool>{false, false}));
    EXPECT_TRUE(IsWindowEnabled(f.form.window()));
    EXPECT_TRUE(IsWindowEnabled(f.control(Form1::Command1)));
    // After the run the window is enabled again and in the foreground, and the run button holds
    // the focus.
    EXPECT_EQ(GetForegroundWindow(), f.form.window());
    EXPECT_EQ(GetFocus(), f.control(Form1::Command1));
    // The folder field still shows the backslash it was given.
    EXPECT_EQ(f.text(Form1::Text2), folder + L"\\");
}

TEST(Form1Road, ConfirmedRunWritesTheFilesAndGivesTheWindowBack) {
    test::TempDir folder;
    const std::filesystem::path packPath = folder / u8"パック.fpk";
    const std::filesystem::path out = folder / u8"出力";
    std::filesystem::create_directory(out);
    test::PackBuilder pack;
    const std::vector<unsigned char> first = test::riffData(40008, 3);
    const std::vector<unsigned char> third = test::riffData(500, 4);
    pack.add("\x88\xea.wav", first); // "一.wav" in code page 932
    // This entry, tagged riff in lower case, is not among the output files below.
    pack.add("two.txt", test::taggedData("riff", 64));
    pack.add("\x8e\x4f.wav", third); // "三.wav"
    pack.writeTo(packPath);

    ScriptedDialogs dialogs;
    Form1 form(L"");
    form.show();
    SetWindowTextW(GetDlgItem(form.window(), Form1::Text1), packPath.wstring().c_str());
    SetWindowTextW(GetDlgItem(form.window(), Form1::Text2), (out.wstring() + L"\\").c_str());
    SendMessageW(GetDlgItem(form.window(), Form1::Command1), BM_CLICK, 0, 0);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirm);
    // Entry names stored in code page 932 come out as files with the UTF-8 names shown.
    EXPECT_EQ(test::fileNamesIn(out), (std::set<std::string>{"一.wav", "三.wav"}));
    EXPECT_EQ(test::readFileBytes(out / u8"一.wav"), test::expectedOutput(first));
    EXPECT_EQ(test::readFileBytes(out / u8"三.wav"), test::expectedOutput(third));
    // No Form2 window is left on the thread after the run.
    EXPECT_EQ(test::findThreadWindow(Form2::ClassName), nullptr);
    EXPECT_TRUE(IsWindowEnabled(form.window()));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form.window(), Form1::Command1)));
    EXPECT_EQ(GetForegroundWindow(), form.window());
    EXPECT_EQ(windowText(GetDlgItem(form.window(), Form1::Text1)), packPath.wstring());
}

TEST(Form1Road, PathsLongerThanTheOldLimitOf260CharactersWork) {
    test::TempDir folder;
    std::filesystem::path deep = folder.path();
    // Folder names are added until the path passes 300 characters, beyond the 260 of MAX_PATH.
    while (deep.wstring().size() < 300)
        deep /= u8"とても長いフォルダの名前_0123456789";
    std::filesystem::create_directories(deep / "out");
    const std::filesystem::path packPath = deep / "pack.fpk";
    test::PackBuilder pack;
    const std::vector<unsigned char> entry = test::riffData(40008, 7);
    pack.add("a.wav", entry);
    pack.writeTo(packPath);

    ScriptedDialogs dialogs;
    Form1 form(L"");
    form.show();
    // Longer than the 250 characters that can be typed: dropped, chosen or passed.
    test::dropFiles(GetDlgItem(form.window(), Form1::Text1), {packPath.wstring()});
    test::dropFiles(GetDlgItem(form.window(), Form1::Text2), {(deep / "out").wstring()});
    // Dropping sets the field to the full path, however long.
    EXPECT_EQ(windowText(GetDlgItem(form.window(), Form1::Text1)), packPath.wstring());
    SendMessageW(GetDlgItem(form.window(), Form1::Command1), BM_CLICK, 0, 0);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Confirm);
    // The entry is written under the deep output folder.
    EXPECT_EQ(test::readFileBytes(deep / "out" / "a.wav"), test::expectedOutput(entry));
}

TEST(Form1Choosers, PackChooserStartsInTheCurrentFolderOrAtTheTypedPath) {
    ScriptedDialogs dialogs;
    // The first scripted choice has spaces around it. The second is empty and leaves the pack box
    // as it was.
    dialogs.chosenFiles = {L" C:\\packs\\x.fpk ", L""};
    RecordedForm f;
    f.setText(Form1::Text1, L"");
    f.click(Form1::Command3);
    ASSERT_EQ(dialogs.openFiles.size(), 1u);
    const OpenFileRequest& request = dialogs.openFiles[0].request;
    EXPECT_EQ(dialogs.openFiles[0].owner, f.form.window());
    EXPECT_EQ(request.title, u"ターゲットファイルの選択");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, u"fpkファイル(*.fpk)");
    EXPECT_EQ(request.filters[0].pattern, u"*.fpk");
    EXPECT_EQ(request.filters[1].description, u"全てのファイル(*.*)");
    EXPECT_EQ(request.filters[1].pattern, u"*.*");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // With the pack box empty, the chooser starts in the process's current folder.
    EXPECT_EQ(request.initialDirectory, toU16(current));
    // The chosen path goes in as it came.
    EXPECT_EQ(f.text(Form1::Text1), L" C:\\packs\\x.fpk ");

    f.setText(Form1::Text1, L"C:\\packs\\x.fpk");
    f.click(Form1::Command3);
    ASSERT_EQ(dialogs.openFiles.size(), 2u);
    // With a path typed, the chooser starts at that path itself, file name included.
    EXPECT_EQ(dialogs.openFiles[1].request.initialDirectory, u"C:\\packs\\x.fpk");
    EXPECT_EQ(f.text(Form1::Text1), L"C:\\packs\\x.fpk");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Choosers, FolderChooserPutsInTheTrimmedFolderOrNothing) {
    ScriptedDialogs dialogs;
    // Spaces around the first choice are trimmed. The empty and blank choices leave the field as
    // it was.
    dialogs.chosenFolders = {L"  D:\\出力  ", L"", L"   "};
    RecordedForm f;
    f.click(Form1::Command2);
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].title, L"出力先のフォルダを選択してください");
    EXPECT_EQ(dialogs.folders[0].owner, f.form.window());
    EXPECT_EQ(f.text(Form1::Text2), L"D:\\出力");
    f.click(Form1::Command2);
    f.click(Form1::Command2);
    EXPECT_EQ(dialogs.folders.size(), 3u);
    EXPECT_EQ(f.text(Form1::Text2), L"D:\\出力");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Menus, ExitAndTheCloseBoxEndTheProgram) {
    for (const bool useMenu : {true, false}) {
        test::pumpMessages();
        RecordedForm f;
        const HWND window = f.form.window();
        if (useMenu)
            SendMessageW(window, WM_COMMAND, Form1::mnuEnd, 0);
        else
            SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        // Both the menu item and the close box destroy the window. pumpMessages returning true
        // shows that no quit message was posted.
        EXPECT_FALSE(IsWindow(window));
        EXPECT_TRUE(test::pumpMessages()) << "no quit request";
    }
}

TEST(Form1Menus, OpenOutputFolderIsEnabledWhileTheFolderExistsAndAsksTheShell) {
    test::TempDir folder;
    const std::filesystem::path out = folder / u8"出力";
    ScriptedDialogs dialogs;
    RecordedForm f;
    const HMENU mnuFile = GetSubMenu(GetMenu(f.form.window()), 0);
    const auto enabled = [&] {
        // An item that is grayed or disabled counts as off.
        return (GetMenuState(mnuFile, Form1::mnuOpenOut, MF_BYCOMMAND) &
                (MF_GRAYED | MF_DISABLED)) == 0;
    };
    // At load: the program's own folder, which exists.
    EXPECT_TRUE(enabled());

    // The folder does not exist yet, and the path ends in a backslash and a space, so the item
    // turns off at once.
    f.setText(Form1::Text2, wide(out) + L"\\ ");
    EXPECT_FALSE(enabled());
    std::filesystem::create_directory(out);
    // Found when the menu opens.
    SendMessageW(f.form.window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(mnuFile), 0);
    EXPECT_TRUE(enabled());
    SendMessageW(f.form.window(), WM_COMMAND, Form1::mnuOpenOut, 0);
    // The shell gets the folder without its trailing backslash and space.
    EXPECT_EQ(dialogs.urls, std::vector<std::wstring>{wide(out)});

    // A run that makes the folder enables the item when it returns.
    const std::filesystem::path later = folder / "later";
    f.setText(Form1::Text2, wide(later));
    EXPECT_FALSE(enabled());
    const Packs packs;
    f.setText(Form1::Text1, wide(packs.ready));
    // The run makes the folder, and the form checks again when the run returns.
    f.duringRun = [&] { std::filesystem::create_directory(later); };
    f.click(Form1::Command1);
    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_TRUE(enabled());

    // A folder removed since the menu opened is not handed to the shell.
    std::filesystem::remove(later);
    // The folder is checked again at the command. It is gone, so nothing reaches the shell and the
    // item turns off.
    SendMessageW(f.form.window(), WM_COMMAND, Form1::mnuOpenOut, 0);
    EXPECT_EQ(dialogs.urls.size(), 1u);
    EXPECT_FALSE(enabled());
    // A drive's root is handed over with its backslash.
    f.setText(Form1::Text2, L"C:\\");
    SendMessageW(f.form.window(), WM_COMMAND, Form1::mnuOpenOut, 0);
    // A drive's root keeps its backslash, since "C:" alone would name the drive's current folder.
    EXPECT_EQ(dialogs.urls.back(), L"C:\\");
}

TEST(Form1Load, TheOutputFolderIsTheProfileFolderWhereTheProgramsFolderCannotBeWritten) {
    RecordedForm f;
    // At load, the output field matches initialOutputFolder called with no argument.
    EXPECT_EQ(f.text(Form1::Text2), initialOutputFolder());

    // A folder that can be written is kept, and the probe leaves nothing in it.
    test::TempDir writable;
    // Probing a writable temporary folder succeeds and leaves it empty, and that folder is offered
    // unchanged.
    EXPECT_TRUE(folderIsWritable(writable.path().wstring()));
    EXPECT_TRUE(std::filesystem::is_empty(writable.path()));
    EXPECT_EQ(initialOutputFolder(writable.path().wstring()), writable.path().wstring());

    const std::wstring profile = userProfileFolder();
    ASSERT_FALSE(profile.empty());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(profile)));
    // Nobody may make a file in the host's /proc, which Wine shows as Z:\proc; nor in a folder
    // that is not there.
    for (const std::wstring& unwritable : {std::wstring(L"Z:\\proc"), wide(writable / "missing")}) {
        EXPECT_FALSE(folderIsWritable(unwritable));
        // Both unwritable folders fall back to the user's profile folder.
        EXPECT_EQ(initialOutputFolder(unwritable), profile);
    }
}

TEST(Form1Load, AnInstalledProgramOffersAnEchoriftFolderInTheUsersMusicFolder) {
    const std::wstring profile = userProfileFolder();
    ASSERT_FALSE(profile.empty());
    for (const std::wstring& installed : {std::wstring(L"C:\\Program Files\\Echorift"),
                                          profile + L"\\AppData\\Local\\Programs\\Echorift"}) {
        // Both under Program Files and under the profile's per-user programs folder, the offered
        // folder lies inside the profile and ends in \Echorift.
        const std::wstring offered = initialOutputFolder(installed);
        EXPECT_TRUE(offered.starts_with(profile + L"\\")) << offered;
        EXPECT_TRUE(offered.ends_with(L"\\Echorift")) << offered;
    }
}

TEST(Form1Menus, VersionItemShowsTheAboutWindowModally) {
    RecordedForm f;
    bool aboutShown = false;
    bool mainDisabled = false;
    // whileModal sends the menu command. While the frmAbout window is up, it runs the second
    // function, which checks the window and closes it.
    test::whileModal([&] { SendMessageW(f.form.window(), WM_COMMAND, Form1::mnuVer, 0); },
                     [&] {
                         const HWND about = test::findThreadWindow(frmAbout::ClassName);
                         aboutShown = about != nullptr && IsWindowVisible(about);
                         mainDisabled = !IsWindowEnabled(f.form.window());
                         SendMessageW(about, WM_CLOSE, 0, 0);
                     },
                     frmAbout::ClassName);
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(mainDisabled);
    // Once the about window is closed, the main window is enabled again and no frmAbout window
    // remains.
    EXPECT_TRUE(IsWindowEnabled(f.form.window()));
    EXPECT_EQ(test::findThreadWindow(frmAbout::ClassName), nullptr);
}

} // namespace
} // namespace echorift
