/*
 * Checks the About window. Each test shows it modally over an owner window of its own, using
 * `whileModal` in `AboutShowing`. The test's checks run from a timer inside that modal loop, and
 * `ScriptedDialogs` records any link the window opens instead of starting a program. The tests
 * cover the window's style and labels, its painted gradient and cursor, and what closes it: a
 * mouse click on any part of it, or the keys Enter, Escape and Space. Each test must close the
 * window itself, or leave it to `whileModal`, so that `showModal` returns and the test goes on.
 */
#include "ui/win32/frmAbout.h"
#include "Version.h"
#include "Win32TestSupport.h"
#include "ui/win32/ResourceIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace echorift {
namespace {

using test::ScriptedDialogs;

// Looked up by class among this thread's windows, because `showModal` gives the test no handle.
HWND aboutWindow() {
    return test::findThreadWindow(frmAbout::ClassName);
}

/// Shows the About window over an owner window of its own and runs `act` while it is open;
/// true when `act` left it closed.
struct AboutShowing {
    // Created before the constructor body runs, so each `show` call has a real owner to disable
    // while the window is up. The destructor destroys it, so no window outlives the test.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ~AboutShowing() { DestroyWindow(owner); }
    AboutShowing() = default;
    AboutShowing(const AboutShowing&) = delete;
    AboutShowing& operator=(const AboutShowing&) = delete;

    bool show(const std::function<void(HWND about)>& act) {
        bool closedByAct = false;
        // `showModal` blocks until the About window is gone. The act therefore runs from
        // `whileModal`'s timer once a window of that class exists. If the act leaves the window
        // open, `whileModal` destroys it.
        test::whileModal([&] { frmAbout::showModal(owner); },
                         [&] {
                             const HWND about = aboutWindow();
                             act(about);
                             test::pumpMessages();
                             // Read only after pumping, so a close that the act only posted has
                             // already been handled. Without the pump, a close that comes through
                             // a posted message would be reported as still open.
                             closedByAct = !IsWindow(about);
                         },
                         frmAbout::ClassName);
        return closedByAct;
    }
};

// Sends the press and the release straight to the window's procedure, with client coordinates
// packed into lParam, so no real mouse or focus is needed.
void click(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // The press alone may already close the window. Sending the release to a destroyed handle is
    // skipped.
    if (IsWindow(window))
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// One showing checks everything at once: the caption, a system menu with no minimise, maximise or
// resizable frame, the owner disabled while it is up, and the five labels in order with their
// texts and fonts. After the close, the test checks that the owner is enabled again and that no
// link was opened.
TEST(frmAboutWindow, FiveWhiteBoldLabelsCentredOverTheGradientAndTheOwnerWaits) {
    ScriptedDialogs dialogs;
    AboutShowing showing;
    showing.show([&](HWND about) {
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(windowText(about), L"バージョン情報");
        const auto style = GetWindowLongPtrW(about, GWL_STYLE);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_FALSE(IsWindowEnabled(showing.owner));

        RECT client{};
        GetClientRect(about, &client);
        // The version text is copied from the `VersionLine` array without its final character, the
        // terminating NUL, so that it compares equal to the label's window text.
        const std::vector<std::wstring> texts = {
            L"fpk音声WAV取り出しソフト",
            std::wstring(std::begin(VersionLine), std::end(VersionLine) - 1),
            L"Copyright (C) 2026 Echorift", L"作者へのメール", L"author@example.jp"};
        for (int i = 0; i < 5; ++i) {
            const HWND label = GetDlgItem(about, frmAbout::Label1_0 + i);
            EXPECT_EQ(windowText(label), texts[static_cast<std::size_t>(i)]);
            RECT box{};
            GetWindowRect(label, &box);
            MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&box), 2);
            // The label is centred when its left and right edges add up to the client width,
            // within one pixel. For a client area 233 pixels wide, a label from 20 to 213 gives
            // 233 and passes, and one from 20 to 215 is off by 2 and fails.
            EXPECT_LE(std::abs(box.left + box.right - client.right), 1) << i;
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof font,
                       &font);
            EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
            EXPECT_EQ(font.lfWeight, FW_BOLD);
            EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
            // Only the fifth label, the mail address, is underlined, to show that it is a link.
            EXPECT_EQ(font.lfUnderline != 0, i == 4) << i;
        }
        // Closing here lets `showModal` return by the window's own path rather than by
        // `whileModal` destroying it.
        SendMessageW(about, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(IsWindowEnabled(showing.owner));
    EXPECT_TRUE(dialogs.urls.empty());
}

// Paints the client area into an off-screen bitmap and reads its pixels back. The test checks that
// the colour is black at the top-left, pure blue at the bottom-right, the same across each row,
// and never darker lower down.
TEST(frmAboutWindow, GradientRunsFromBlackAtTheTopToFullBlueAtTheBottom) {
    AboutShowing showing;
    showing.show([](HWND about) {
        RECT client{};
        GetClientRect(about, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down, so row 0 of `pixels` is the top of the
        // window.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits per pixel each row is exactly `client.right` values long, which is why `at`
        // can index with y × width + x. Each value holds blue in its low byte, green in the next
        // and red in the third.
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        const HBITMAP image = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(dc, image);
        // WM_PRINTCLIENT asks the window to paint its client area into the given DC, so nothing
        // depends on what is on the screen.
        SendMessageW(about, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // GdiFlush makes sure the drawing has reached the section's memory before `bits` is read.
        const auto at = [&](int x, int y) { return pixels[y * client.right + x]; };
        EXPECT_EQ(at(0, 0), 0x000000u);
        // The value 0x0000ff has only the low byte set, which is full blue with no red or green.
        EXPECT_EQ(at(client.right - 1, client.bottom - 1), 0x0000ffu);
        std::uint32_t last = 0;
        for (int y = 0; y < client.bottom; ++y) {
            // One colour across each row, right edge included; blue only, rising downwards.
            EXPECT_EQ(at(client.right - 1, y), at(0, y)) << y;
            // The mask 0xffff00 keeps the green and red bytes, which must stay zero on every row.
            EXPECT_EQ(at(0, y) & 0xffff00u, 0u) << y;
            EXPECT_GE(at(0, y), last) << y;
            last = at(0, y);
        }
        // The old bitmap is put back before the section is deleted, because an object still
        // selected into a DC is not freed.
        SelectObject(dc, previous);
        DeleteObject(image);
        DeleteDC(dc);
        SendMessageW(about, WM_CLOSE, 0, 0);
    });
}

// Checks that the window sets the hand cursor over the mail address label and the arrow cursor
// elsewhere.
TEST(frmAboutWindow, TheMailAddressShowsTheHandCursor) {
    // LR_SHARED returns the same handle that another shared load of this resource from the module
    // gives. That is what lets a comparison of handles show that the window set this very cursor.
    const auto cursor =
        static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(HandCursorId),
                                        IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    ASSERT_NE(cursor, nullptr);

    AboutShowing showing;
    showing.show([&](HWND about) {
        const HWND address = GetDlgItem(about, frmAbout::lblID);
        // Stands in for the mouse moving over the address label. The hit-test code and the mouse
        // message go in the low and high words of lParam.
        SendMessageW(about, WM_SETCURSOR, reinterpret_cast<WPARAM>(address),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), cursor);
        SendMessageW(about, WM_SETCURSOR, reinterpret_cast<WPARAM>(about),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // Over the window itself, outside any label, the standard arrow is expected.
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
        SendMessageW(about, WM_CLOSE, 0, 0);
    });
}

// One click case: which label to click, and the links that the click is expected to open.
struct ClickCase {
    const char* name;
    int label; ///< 0: the gradient outside every label.
    std::vector<std::wstring> urls;
};

void PrintTo(const ClickCase& value, std::ostream* out) {
    *out << value.name;
}

class frmAboutClick : public ::testing::TestWithParam<ClickCase> {};

// Every click on the window closes it, on the gradient or on any label. Only the address label
// also opens its `mailto:` link, which `ScriptedDialogs` records in `urls`. The owner is enabled
// again afterwards.
TEST_P(frmAboutClick, AnyClickClosesAndOnlyTheAddressOpensTheMailLink) {
    ScriptedDialogs dialogs;
    AboutShowing showing;
    const bool closed = showing.show([](HWND about) {
        // Label 0 stands for the gradient, clicked 2 pixels in from the window's top-left corner.
        // The other cases click 3 pixels into the label control with that ID.
        if (GetParam().label == 0)
            click(about, 2, 2);
        else
            click(GetDlgItem(about, GetParam().label), 3, 3);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogs.urls, GetParam().urls);
    EXPECT_TRUE(IsWindowEnabled(showing.owner));
}

// The last argument names each instance after its case, so a failure reports a name such as lblID
// rather than an index.
INSTANTIATE_TEST_SUITE_P(
    frmAbout, frmAboutClick,
    ::testing::Values(ClickCase{"Gradient", 0, {}}, ClickCase{"Label1_0", frmAbout::Label1_0, {}},
                      ClickCase{"Label1_1", frmAbout::Label1_1, {}},
                      ClickCase{"Label1_2", frmAbout::Label1_2, {}},
                      ClickCase{"Label1_3", frmAbout::Label1_3, {}},
                      ClickCase{"lblID", frmAbout::lblID, {L"mailto:author@example.jp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each key gets a fresh showing. A key goes through `IsDialogMessageW` first, as a dialog's
// message loop would send it. If a key leaves the window open, the act closes it through the
// system menu command, so that `show` still returns.
TEST(frmAboutKeys, EnterEscapeAndSpaceCloseAsAClickDoesOtherKeysDoNot) {
    for (const WPARAM key : std::initializer_list<WPARAM>{VK_RETURN, VK_ESCAPE, VK_SPACE, 'A'}) {
        AboutShowing showing;
        bool openAfterKey = false;
        const bool closed = showing.show([&](HWND about) {
            // A key press built by hand, with no repeat count or time, addressed to the About
            // window.
            MSG down{about, WM_KEYDOWN, key, 0, 0, {}};
            if (!IsDialogMessageW(about, &down)) {
                TranslateMessage(&down);
                DispatchMessageW(&down);
            }
            test::pumpMessages();
            // Recorded before the fallback close below, so the test can tell a close made by the
            // key from one made by SC_CLOSE.
            openAfterKey = IsWindow(about) != FALSE;
            if (openAfterKey)
                SendMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        // Only 'A' is expected to leave the window open. Whatever the key, `closed` is true,
        // because SC_CLOSE closes what the key did not.
        EXPECT_EQ(openAfterKey, key == 'A') << key;
        EXPECT_TRUE(closed) << key;
    }
}

// Two showings from the same owner are each centred on the screen, even though the first was moved
// away before it closed.
TEST(frmAboutKeys, EachShowingIsCentredAfresh) {
    AboutShowing showing;
    for (int i = 0; i < 2; ++i) {
        showing.show([](HWND about) {
            // The client area of 233 x 152 pixels, with a caption of 20 pixels and a dialog frame
            // of 3 around it, centred on the screen of 1024 x 768 with the half pixel dropped.
            ASSERT_TRUE(test::onTheTestScreen());
            // Worked through: 233 + 2 × 3 = 239 wide and 152 + 20 + 2 × 3 = 178 high. Then (1024 −
            // 239) / 2 = 392.5 is dropped to 392, and (768 − 178) / 2 = 295.
            EXPECT_EQ(test::frameOf(about), (test::Frame{392, 295, 239, 178}));
            // Moved away; the next showing is a new window, centred again.
            SetWindowPos(about, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // Closes the window after the move. The second pass of the loop then sees a new window
            // at the centred frame, not the moved one.
            SendMessageW(about, WM_CLOSE, 0, 0);
        });
    }
}

} // namespace
} // namespace echorift
