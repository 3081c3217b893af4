#include "ui/win32/Win32Dialogs.h"

#include "ui/text/PhraseLines.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/WideText.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace echorift {
namespace {

// Room for the longest path Windows can give back, so that long paths come back whole.
constexpr DWORD PathRoom = 32768;

std::wstring beforeFirstNul(const std::wstring& buffer) {
    return std::wstring(buffer.c_str());
}

/// Description and pattern pairs, each piece ending in NUL, and one more NUL after the last.
std::wstring filterList(const std::vector<FileFilter>& filters) {
    std::wstring list;
    for (const FileFilter& choice : filters) {
        list += toWide(choice.description);
        list += L'\0';
        list += toWide(choice.pattern);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

/// A file dialog with `filters`, the first chosen, and `proposed` in its name field, set up
/// further and shown by `show`; the path chosen, or nothing.
template <typename Show>
std::wstring chosenFile(HWND owner, const std::u16string& title, const std::u16string& proposed,
                        const std::vector<FileFilter>& filters, Show show) {
    const std::wstring filter = filterList(filters);
    const std::wstring heading = toWide(title);
    std::wstring file(PathRoom, L'\0');
    const std::wstring name = toWide(proposed);
    file.replace(0, std::min<std::size_t>(name.size(), PathRoom - 1), name);

    OPENFILENAMEW record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.hInstance = GetModuleHandleW(nullptr);
    record.lpstrFilter = filter.c_str();
    record.nFilterIndex = 1;
    record.lpstrFile = file.data();
    record.nMaxFile = PathRoom;
    record.lpstrTitle = heading.c_str();
    if (!show(record))
        return {};
    return beforeFirstNul(file);
}

} // namespace

MessageAnswer Win32Dialogs::showMessage(HWND owner, MessageKind kind, std::wstring_view text,
                                        std::wstring_view detail) {
    const UINT style = kind == MessageKind::Error         ? MB_ICONHAND | MB_OK
                       : kind == MessageKind::Information ? MB_ICONINFORMATION | MB_OK
                       : kind == MessageKind::Question    ? MB_ICONQUESTION | MB_YESNO
                       : kind == MessageKind::Warning     ? MB_ICONEXCLAMATION | MB_OK
                                                          : MB_ICONEXCLAMATION | MB_OKCANCEL;
    std::wstring message = toWide(brokenAtPhrases(toU16(text)));
    if (!detail.empty()) {
        message += L'\n';
        message += detail;
    }
    const std::wstring title = toWide(texts::MessageTitle);
    const int pressed = MessageBoxW(owner, message.c_str(), title.c_str(), style);
    return pressed == IDOK || pressed == IDYES ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::wstring Win32Dialogs::chooseOpenFile(HWND owner, const OpenFileRequest& request) {
    const std::wstring initialDirectory = toWide(request.initialDirectory);
    return chosenFile(owner, request.title, {}, request.filters, [&](OPENFILENAMEW& record) {
        record.lpstrInitialDir = initialDirectory.c_str();
        record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        return GetOpenFileNameW(&record);
    });
}

std::wstring Win32Dialogs::chooseSaveFile(HWND owner, const SaveFileRequest& request) {
    const std::wstring extension = toWide(request.defaultExtension);
    return chosenFile(owner, request.title, request.initialPath, request.filters,
                      [&](OPENFILENAMEW& record) {
                          record.lpstrDefExt = extension.c_str();
                          record.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                                         OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
                          return GetSaveFileNameW(&record);
                      });
}

std::wstring Win32Dialogs::chooseFolder(HWND owner, std::wstring_view title) {
    const std::wstring heading(title);
    BROWSEINFOW record{};
    record.hwndOwner = owner;
    record.lpszTitle = heading.c_str();
    // The dialog with a new-folder button, so that an output folder can be made where chosen.
    record.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&record);
    if (chosen == nullptr)
        return {};
    std::wstring path(PathRoom, L'\0');
    const bool found = SHGetPathFromIDListEx(chosen, path.data(), PathRoom, GPFIDL_DEFAULT);
    CoTaskMemFree(chosen);
    return found ? beforeFirstNul(path) : std::wstring();
}

bool Win32Dialogs::openUrl(std::wstring_view url) {
    const std::wstring file(url);
    // Above 32 is success; anything else means the shell found nothing to open it with.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(GetDesktopWindow(), L"open", file.c_str(),
                                                   nullptr, L"", SW_SHOW)) > 32;
}

} // namespace echorift
