// Keeps one Wine desktop for a whole test run (see scripts/wine-desktop.sh). Wine closes its
// desktop a second after the last program using it ends, and the next program that shows a window
// starts another. A test would then pay for a new desktop, and one that starts while the old
// desktop is being closed loses its windows with it. A hidden window of a program that stays keeps
// the desktop in use.
//   echorift-desktop-holder hold      makes the hidden window, prints "ready" and waits
//   echorift-desktop-holder release   ends the holding program and waits until it is gone
#include <cstdio>
#include <cstring>

#include <windows.h>

namespace {

constexpr wchar_t ClassName[] = L"EchoriftDesktopHolder";

// A run stopped before its release must not keep Wine running for ever.
constexpr UINT LongestRunMs = 60 * 60 * 1000;

LRESULT CALLBACK holderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int hold() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = holderProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = ClassName;
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, ClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "echorift-desktop-holder: no window (error %lu)\n", GetLastError());
        return 1;
    }
    SetTimer(window, 1, LongestRunMs, nullptr);
    std::puts("ready");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

int release() {
    const HWND window = FindWindowW(ClassName, nullptr);
    if (window == nullptr)
        return 0;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (process == nullptr)
        return 0;
    const DWORD waited = WaitForSingleObject(process, 30000);
    CloseHandle(process);
    if (waited == WAIT_OBJECT_0)
        return 0;
    std::fputs("echorift-desktop-holder: the holding program did not end\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "hold") == 0)
        return hold();
    if (argc == 2 && std::strcmp(argv[1], "release") == 0)
        return release();
    std::fputs("usage: echorift-desktop-holder hold|release\n", stderr);
    return 2;
}
