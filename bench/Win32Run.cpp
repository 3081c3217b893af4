// Runs one extraction in this process and prints to the error output the seconds the run took and
// the process's peak working set in KiB: `window` runs it through the Win32 progress window, as
// the extract button does, with the main window shown behind it, from the progress window's
// showing to its closing; `cli` runs it as echorift-cli's extract command does, its progress
// lines on the standard output; `contents` opens the contents window on the pack instead, from
// reading the pack to the window's first painting and its closing. The process's start-up (Wine,
// the DLLs, the window system, the fonts of the main window) comes before any of them and is not
// counted: a user pays it once, before the first run. wine-run.sh compares them on the same pack.
// Usage: bench-win32-run.exe window|cli|contents PACK [OUTPUT_FOLDER] (paths as Windows gives
// them).
#include "cli/ConsoleProgress.h"
#include "cli/ExtractCommand.h"
#include "ui/win32/Form1.h"
#include "ui/win32/Form2.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"
#include "ui/win32/frmContents.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view mode = argc >= 3 ? argv[1] : L"";
    if (!((mode == L"window" || mode == L"cli") && argc == 4) &&
        !(mode == L"contents" && argc == 3)) {
        std::fprintf(stderr, "usage: bench-win32-run window|cli PACK OUTPUT_FOLDER\n"
                             "       bench-win32-run contents PACK\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    echorift::ExtractionRequest request;
    request.src = echorift::utf8FromWide(argv[2]);
    if (argc == 4)
        request.OutDir = echorift::utf8FromWide(argv[3]);

    std::optional<echorift::Form1> mainWindow;
    if (mode != L"cli") {
        mainWindow.emplace(L"");
        mainWindow->show();
        echorift::pumpPendingMessages();
    }

    const auto start = std::chrono::steady_clock::now();
    if (mode == L"window") {
        echorift::Form2::Main(request, mainWindow->window());
    } else if (mode == L"contents") {
        echorift::frmContents contents(mainWindow->window(), argv[2],
                                       [](const echorift::EntrySelection&, HWND) {});
        if (!contents.hasContents())
            return 1;
        ShowWindow(contents.window(), SW_SHOW);
        UpdateWindow(contents.window());
        echorift::pumpPendingMessages();
    } else {
        echorift::ConsoleProgress progress(
            echorift::ConsoleProgress::Style::Lines, std::cout, std::cerr, [] { return false; },
            [] { return 0; });
        echorift::runExtract(request, progress, std::cerr);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::fprintf(stderr, "%.4f %zu\n", took.count(), memory.PeakWorkingSetSize / 1024);
    return 0;
}
