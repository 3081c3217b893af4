#include "ProcessInfo.h"

#include "CommandLineText.h"
#include "WideText.h"

#include <windows.h>

namespace echorift {

std::wstring programArgumentText() {
    const wchar_t* commandLine = GetCommandLineW();
    return toWide(argumentTextOfCommandLine(toU16(commandLine != nullptr ? commandLine : L"")));
}

std::wstring programFolder() {
    // Grown until the whole path fits: the program may lie deeper than MAX_PATH.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return {};
    // "C:\echorift.exe" lies in "C:\", which keeps its backslash.
    const bool driveRoot = separator == 2 && path[1] == L':';
    path.resize(driveRoot ? separator + 1 : separator);
    return path;
}

} // namespace echorift
