/*
 * Holds the shared Win32 window plumbing: DPI scaling of lengths and boxes, sizing and placing
 * windows, modal showing over a disabled owner, and the message loops. showModal runs
 * runMessageLoop until its window is destroyed, and closeModal enables the owner again before
 * destroying it. Every loop sends its messages through dispatchWithDialogKeys.
 */
#include "ui/win32/WindowHelpers.h"

#include "ui/layout/Centring.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowFonts.h"

#include <algorithm>

namespace echorift {

int scaledToDpi(int pixels, UINT dpi) {
    // MulDiv rounds to the nearest pixel: 80 pixels at 144 dpi give 120, and 24 at 120 dpi give
    // 30.
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

void showModal(HWND window, HWND owner, HWND focus) {
    // The owner is disabled before the window shows, so it takes no clicks or keys while the modal
    // loop runs.
    if (owner != nullptr)
        EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    if (focus != nullptr)
        SetFocus(focus);
    runMessageLoop(window);
}

void closeModal(HWND window, HWND owner) {
    if (window == nullptr)
        return;
    if (owner != nullptr)
        EnableWindow(owner, TRUE);
    DestroyWindow(window);
}

void limitTrackSize(HWND window, LPARAM minMaxInfo, int clientWidth, int clientHeight,
                    bool withMenu, UINT dpi) {
    auto& limits = *reinterpret_cast<MINMAXINFO*>(minMaxInfo);
    RECT frame{0, 0, clientWidth, clientHeight};
    // Turns the smallest allowed client size into the smallest outer size for the window's current
    // style at this dpi.
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                             withMenu ? TRUE : FALSE, 0, dpi);
    limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
}

int buttonWidth(HWND button, HFONT font, UINT dpi) {
    // A caption 50 pixels wide at 96 dpi gives max(80, 50 + 24) = 80, and one 70 pixels wide gives
    // 94.
    return std::max(scaledToDpi(80, dpi),
                    textWidth(font, windowText(button)) + scaledToDpi(24, dpi));
}

bool clickFocusedButton(std::initializer_list<HWND> buttons) {
    const HWND focus = GetFocus();
    if (focus == nullptr || std::find(buttons.begin(), buttons.end(), focus) == buttons.end())
        return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

std::vector<std::wstring> droppedPaths(HDROP Data) {
    std::vector<std::wstring> paths;
    // Index 0xFFFFFFFF asks for the number of files rather than for a name.
    const UINT count = DragQueryFileW(Data, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(Data, i, nullptr, 0);
        // The reported length leaves out the ending NUL, so room is made for one more unit, and
        // the string is then cut to the count actually copied.
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(Data, i, path.data(), length + 1));
        paths.push_back(std::move(path));
    }
    return paths;
}

PixelBox atDpi(const PixelBox& box, UINT dpi) {
    // Edges are scaled, so that boxes which meet at 96 dots per inch still meet.
    const int left = scaledToDpi(box.left, dpi);
    const int top = scaledToDpi(box.top, dpi);
    // Example at 144 dpi: a box at left 1 with width 1 becomes left 2 and right MulDiv(2, 144, 96)
    // = 3, and a neighbour starting at 2 starts at 3, so the two still meet. Scaling the width
    // alone would give 2 and overlap the neighbour.
    return {left, top, scaledToDpi(box.left + box.width, dpi) - left,
            scaledToDpi(box.top + box.height, dpi) - top};
}

void placeControl(HWND control, const PixelBox& box) {
    SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void sizeForClient(HWND window, int clientWidth, int clientHeight) {
    const UINT dpi = GetDpiForWindow(window);
    RECT outer{0, 0, clientWidth, clientHeight};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&outer, style, GetMenu(window) != nullptr, exStyle, dpi);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes room from the client area: grow by that.
    RECT client{};
    GetClientRect(window, &client);
    // Example: asking for a client height of 300 when a wrapped menu leaves 281 makes missing 19,
    // so the window grows by 19.
    const int missing = clientHeight - (client.bottom - client.top);
    if (missing > 0)
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top + missing,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void centreOnScreen(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(window, &frame);
    const auto box = [](const RECT& rect) {
        return PixelBox{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    };
    // frameOnScreen gets the whole monitor, its work area and the current outer size, and returns
    // the frame to use.
    const PixelBox placed = frameOnScreen(box(monitor.rcMonitor), box(monitor.rcWork),
                                          frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(window, nullptr, placed.left, placed.top, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void moveToSuggestedPlace(HWND window, LPARAM suggestedRect) {
    const auto* suggested = reinterpret_cast<const RECT*>(suggestedRect);
    SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void dispatchWithDialogKeys(MSG& message) {
    // The top-level ancestor does the dialog-key handling, so Tab and access keys work for
    // controls at any depth. Thread messages, which have no window, skip it.
    const HWND topLevel = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (topLevel != nullptr && IsDialogMessageW(topLevel, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void pumpPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has removed the quit, so it is posted again with the same exit code for
            // the outer loop to see.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatchWithDialogKeys(message);
    }
}

int runMessageLoop(HWND window) {
    MSG message{};
    while (window == nullptr || IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 on failure, and a failure ends the loop with 1.
        if (got == 0) {
            // A modal loop posts the quit again, so the program's own loop also ends, with the
            // same code.
            if (window != nullptr)
                PostQuitMessage(static_cast<int>(message.wParam));
            return static_cast<int>(message.wParam);
        }
        if (got < 0)
            return 1;
        dispatchWithDialogKeys(message);
    }
    return 0;
}

HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

void registerWindowClass(const wchar_t* name, WNDPROC procedure, bool withIcon, HBRUSH background) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // An existing class is kept, so making the same kind of window a second time does not fail to
    // register.
    if (GetClassInfoExW(instance, name, &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    if (withIcon) {
        windowClass.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
        windowClass.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
    }
    RegisterClassExW(&windowClass);
}

HWND createControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle) {
    // Controls start with no size, and the caller places them with placeControl. The id travels as
    // the HMENU argument, which is how child windows take it.
    return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace echorift
