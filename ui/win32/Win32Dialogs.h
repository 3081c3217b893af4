#pragma once

#include "ui/win32/Dialogs.h"

namespace echorift {

/// The system's own message boxes, open-file and save-file dialogs, folder browser and shell.
class Win32Dialogs final : public Dialogs {
public:
    MessageAnswer showMessage(HWND owner, MessageKind kind, std::wstring_view text,
                              std::wstring_view detail) override;
    std::wstring chooseOpenFile(HWND owner, const OpenFileRequest& request) override;
    std::wstring chooseSaveFile(HWND owner, const SaveFileRequest& request) override;
    std::wstring chooseFolder(HWND owner, std::wstring_view title) override;
    bool openUrl(std::wstring_view url) override;
};

} // namespace echorift
