#pragma once

#include "ui/seam/DialogRequests.h"

#include <string>
#include <string_view>

#include <windows.h>

namespace echorift {

/// Every modal dialog, message box and shell launch of the program goes through here,
/// so that tests can answer them without a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Shows a modal message box titled "Echorift" over `owner` and returns the button pressed
    /// (Cancel when closed). A non-empty `detail`, such as the file a failure concerns, is shown
    /// on a line of its own below the text.
    virtual MessageAnswer showMessage(HWND owner, MessageKind kind, std::wstring_view text,
                                      std::wstring_view detail = {}) = 0;
    /// The chosen existing file's full path, or empty when cancelled or failed.
    virtual std::wstring chooseOpenFile(HWND owner, const OpenFileRequest& request) = 0;
    /// The file chosen to save to, or empty when cancelled or failed; asks before an existing
    /// file is chosen.
    virtual std::wstring chooseSaveFile(HWND owner, const SaveFileRequest& request) = 0;
    /// The chosen file-system folder, or empty when cancelled or when it has no path; nothing
    /// is preselected.
    virtual std::wstring chooseFolder(HWND owner, std::wstring_view title) = 0;
    /// Asks the shell to open `url` (a "mailto:" address, or a folder's path to show it); false
    /// when it has no program for it.
    virtual bool openUrl(std::wstring_view url) = 0;
};

/// The dialogs in use: the system's unless a test installed others.
Dialogs& dialogs();
/// Installs `replacement` (null restores the system's dialogs); the caller keeps ownership.
void setDialogs(Dialogs* replacement);

} // namespace echorift
