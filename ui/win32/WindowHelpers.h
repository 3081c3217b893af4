#pragma once

#include "ui/layout/PixelBox.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace echorift {

/// A length in pixels at 96 dots per inch, at `dpi`.
int scaledToDpi(int pixels, UINT dpi);

/// A box given in pixels at 96 dots per inch, at `dpi`.
PixelBox atDpi(const PixelBox& box, UINT dpi);

/// Moves and sizes a child control to `box`, in the window's own pixels.
void placeControl(HWND control, const PixelBox& box);

/// Gives `window` the outer size that makes its client area `clientWidth` × `clientHeight` of
/// its own pixels.
void sizeForClient(HWND window, int clientWidth, int clientHeight);

/// Moves `window` so that its frame is centred on the primary screen, made no larger than the
/// screen's work area and kept inside it.
void centreOnScreen(HWND window);

/// Moves `window` to where WM_DPICHANGED suggests (its `suggestedRect` argument), keeping its
/// size, which the window sets for the new DPI itself.
void moveToSuggestedPlace(HWND window, LPARAM suggestedRect);

/// Hands one message to its window, with the dialog keys (Tab, arrows, access keys) of the
/// top-level window it belongs to.
void dispatchWithDialogKeys(MSG& message);

/// Handles every message waiting for this thread, then returns. A quit request stays queued
/// for the program's message loop.
void pumpPendingMessages();

/// The program's message loop until `window` is destroyed (a modal window), or for the whole
/// program when `window` is null; the exit code of a quit request, 0 otherwise.
int runMessageLoop(HWND window = nullptr);

/// Shows `window` in front of `owner`, which takes no input meanwhile, gives `focus` the focus
/// (none: the focus stays where the system puts it) and returns once `window` has been destroyed.
void showModal(HWND window, HWND owner, HWND focus = nullptr);

/// Closes a window that showModal showed: `owner` takes input again before `window` goes, so
/// that it becomes the active window. Nothing when `window` is already gone (null).
void closeModal(HWND window, HWND owner);

/// WM_GETMINMAXINFO's work for a resizable window whose client area must stay at least
/// `clientWidth` × `clientHeight` pixels at `dpi`, beside a menu bar where `withMenu`:
/// `minMaxInfo` is the message's MINMAXINFO.
void limitTrackSize(HWND window, LPARAM minMaxInfo, int clientWidth, int clientHeight,
                    bool withMenu, UINT dpi);

/// The width of a push button at `dpi`: its caption in `font` with room on either side, and never
/// less than 80 pixels at 96 dots per inch.
int buttonWidth(HWND button, HFONT font, UINT dpi);

/// Enter in a window without a default button: clicks the focused control when it is one of
/// `buttons`. True when it clicked one.
bool clickFocusedButton(std::initializer_list<HWND> buttons);

/// Every path of a dropped file list, in its order.
std::vector<std::wstring> droppedPaths(HDROP Data);

/// The program's icon from the resources, at the given size in pixels.
HICON programIcon(int size);

/// Registers a window class of this program once; later calls with the same name do nothing.
void registerWindowClass(const wchar_t* name, WNDPROC procedure, bool withIcon, HBRUSH background);

/// A child control with identifier `id`, hidden until its parent is shown.
HWND createControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle = 0);

/// The window procedure of windows owned by objects of `Window`: the object, handed over as the
/// creation parameter, gets every message from WM_NCCREATE up to WM_NCDESTROY.
template <typename Window>
LRESULT CALLBACK forwardToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* object = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (object == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return object->handleMessage(window, message, wParam, lParam);
}

/// The end of every window procedure of the program, for the messages its own handling left:
/// `handle` follows the window from WM_NCCREATE to WM_NCDESTROY, a change of DPI lays the window
/// out again with `applyDpi` at the place Windows suggests, and the rest goes to the default
/// procedure.
template <typename ApplyDpi>
LRESULT handleCommonMessage(HWND& handle, ApplyDpi&& applyDpi, HWND window, UINT message,
                            WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        handle = window;
        break;
    case WM_DPICHANGED:
        applyDpi(static_cast<UINT>(HIWORD(wParam)));
        moveToSuggestedPlace(window, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_NCDESTROY:
        handle = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace echorift
