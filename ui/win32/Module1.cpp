/*
 * Starts the program. It either passes the command line to an instance already running for this
 * user, or sets up COM and the common controls, shows the main window and runs the message loop
 * until it ends. It also wraps a run so that any exception turns into an error box, and opens the
 * pack file dialog.
 */
#include "ui/win32/Module1.h"

#include "ui/command/CatchEverything.h"
#include "ui/command/MainCommands.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/Form1.h"
#include "ui/win32/ProcessInfo.h"
#include "ui/win32/SingleInstance.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <commctrl.h>
#include <objbase.h>

namespace echorift::Module1 {

int Main(int showCommand) {
    SingleInstance instance;
    if (!instance.acquire()) {
        // A double-click on a pack opens it in the running window; a bare start ends silently.
        const std::wstring arguments = programArgumentText();
        // When no main window of that class is found, handOver gets null and returns false; either
        // way this start ends with 0.
        if (handsOverArguments(toU16(arguments)))
            SingleInstance::handOver(arguments, FindWindowW(Form1::ClassName, nullptr));
        return 0;
    }

    // The folder browser needs COM on this thread; the tooltips need the common controls.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    int exitCode = 0;
    {
        // The inner scope destroys the form, and its windows with it, before COM is shut down.
        Form1 form(programArgumentText());
        form.show(showCommand);
        exitCode = runMessageLoop();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}

int runCatchingEverything(const std::function<int()>& program) noexcept {
    return echorift::runCatchingEverything(program, [](const std::string& message) {
        // The thrown message arrives as UTF-8 and is widened for the box, which has no owner
        // window.
        dialogs().showMessage(nullptr, MessageKind::Error, wideFromUtf8(message));
    });
}

std::wstring ShowOpenFileDialog(HWND owner, const std::vector<FileFilter>& filter,
                                std::wstring_view initialDirectory) {
    // The pack file request supplies everything but the filters, which are replaced by the
    // caller's list.
    OpenFileRequest request = packFileRequest(toU16(initialDirectory));
    request.filters = filter;
    return dialogs().chooseOpenFile(owner, request);
}

} // namespace echorift::Module1
