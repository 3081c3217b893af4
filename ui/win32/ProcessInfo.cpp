#include "ui/win32/ProcessInfo.h"

#include "ui/command/CommandLineText.h"
#include "ui/command/DefaultOutputFolder.h"
#include "ui/win32/WideText.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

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

bool folderIsWritable(const std::wstring& folder) {
    if (folder.empty())
        return false;
    // A folder's read-only attribute means nothing on Windows; trying answers for its permissions,
    // a read-only medium and a missing folder alike. The probe is made new, so that no file of
    // the user's is ever touched.
    const bool separated = folder.back() == L'\\' || folder.back() == L'/';
    const std::wstring stem = folder + (separated ? L"" : L"\\") + L"~echorift-probe-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::wstring probe = stem + std::to_wstring(attempt) + L".tmp";
        const HANDLE file = CreateFileW(
            probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

namespace {

std::wstring knownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::wstring userProfileFolder() {
    return knownFolder(FOLDERID_Profile);
}

std::wstring initialOutputFolder(const std::wstring& ownFolder) {
    OutputFolderPlaces places;
    places.programFolder = toU16(ownFolder);
    places.programFolderWritable = folderIsWritable(ownFolder);
    for (const KNOWNFOLDERID* id :
         {&FOLDERID_UserProgramFiles, &FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86})
        if (const std::wstring folder = knownFolder(*id); !folder.empty())
            places.programsFolders.push_back(toU16(folder));
    // The per-user programs folder by its path too, for a system that does not name it (Wine).
    if (const std::wstring local = knownFolder(FOLDERID_LocalAppData); !local.empty())
        places.programsFolders.push_back(toU16(local + L"\\Programs"));
    places.musicFolder = toU16(knownFolder(FOLDERID_Music));
    places.homeFolder = toU16(userProfileFolder());
    places.separator = u'\\';
    places.caseInsensitive = true;
    return toWide(defaultOutputFolder(places));
}

} // namespace echorift
