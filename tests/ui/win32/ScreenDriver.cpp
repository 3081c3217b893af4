// Drives a running echorift.exe from outside, for scripts/windows-screenshots.sh: finds its
// windows and hands them the messages a user's clicks and typing would send.
//   echorift-screen-driver wait CLASS [gone]   waits until a visible window of CLASS is there
//                                               (or gone); exit 1 after two minutes
//   echorift-screen-driver rect CLASS           prints "left top width height" of that window
//   echorift-screen-driver set NAME TEXT        sets the text of the main window's control NAME
//   echorift-screen-driver text NAME            prints the text of that control in UTF-8
//   echorift-screen-driver start COMMAND [wait]  starts a command line as it is, as the shell
//                                               does for a file association; with wait, waits
//                                               up to a minute for it to end and exits with
//                                               its status
//   echorift-screen-driver click NAME           clicks the main window's button NAME
//   echorift-screen-driver command NAME         sends the main window the menu command NAME
//   echorift-screen-driver press CLASS OK|Cancel|Yes|No  presses that button of a dialog
//   echorift-screen-driver press EchoriftBatch NAME  presses the batch window's button NAME
//   echorift-screen-driver close CLASS          asks the window to close
//   echorift-screen-driver abort                clicks the progress window's abort button
//   echorift-screen-driver menu LETTER          opens the main window's menu of that access key
//   echorift-screen-driver escape               presses Esc in the main window (closes a menu)
//   echorift-screen-driver row N                clicks row N (from 0) of the contents window's list
//   echorift-screen-driver filename PATH        types PATH as the open or save dialog's file name
//                                               and presses its OK
// CLASS is a window class: EchoriftForm1, EchoriftForm2, EchoriftAbout, EchoriftContents,
// EchoriftBatch, #32770
// (the system's message boxes and choosers) or #32768 (an open menu). Only windows of the process
// that shows the main window count.
#include "ui/win32/Form1.h"
#include "ui/win32/Form2.h"
#include "ui/win32/frmBatch.h"
#include "ui/win32/frmContents.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

namespace {

DWORD programProcess() {
    const HWND main = FindWindowW(echorift::Form1::ClassName, nullptr);
    DWORD process = 0;
    if (main != nullptr)
        GetWindowThreadProcessId(main, &process);
    return process;
}

HWND findVisible(const std::wstring& className) {
    struct Search {
        const std::wstring& className;
        DWORD process;
        HWND found;
    } search{className, programProcess(), nullptr};
    if (search.process == 0)
        return nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process != wanted.process || wanted.className != name || !IsWindowVisible(window))
                return TRUE;
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

/// The identifier of a control or menu item of the main window, by its name.
int idOf(const std::wstring& name) {
    using echorift::Form1;
    static const std::map<std::wstring, int> ids = {
        {L"Text1", Form1::Text1},
        {L"Text2", Form1::Text2},
        {L"Text3", Form1::Text3},
        {L"Check1", Form1::Check1},
        {L"Command1", Form1::Command1},
        {L"Command2", Form1::Command2},
        {L"Command3", Form1::Command3},
        {L"mnuEnd", Form1::mnuEnd},
        {L"mnuVer", Form1::mnuVer},
        {L"mnuOpenOut", Form1::mnuOpenOut},
        {L"mnuContents", Form1::mnuContents},
        {L"mnuBatch", Form1::mnuBatch},
        {L"OK", IDOK},
        {L"Cancel", IDCANCEL},
        {L"Yes", IDYES},
        {L"No", IDNO},
        {L"cmdPlay", echorift::frmContents::cmdPlay},
        {L"cmdStop", echorift::frmContents::cmdStop},
        {L"cmdExtract", echorift::frmContents::cmdExtract},
        {L"cmdReplace", echorift::frmContents::cmdReplace},
        {L"cmdUndo", echorift::frmContents::cmdUndo},
        {L"mnuSaveAs", echorift::frmContents::mnuSaveAs},
    };
    const auto found = ids.find(name);
    return found == ids.end() ? 0 : found->second;
}

/// The identifier of a button of the batch window, by its name.
int batchIdOf(const std::wstring& name) {
    using echorift::frmBatch;
    static const std::map<std::wstring, int> ids = {
        {L"cmdAdd", frmBatch::cmdAdd},         {L"cmdAddFolder", frmBatch::cmdAddFolder},
        {L"cmdRemove", frmBatch::cmdRemove},   {L"cmdBrowse", frmBatch::cmdBrowse},
        {L"cmdOpenOut", frmBatch::cmdOpenOut}, {L"cmdExtract", frmBatch::cmdExtract},
        {L"cmdAbort", frmBatch::cmdAbort},
    };
    const auto found = ids.find(name);
    return found == ids.end() ? 0 : found->second;
}

HWND control(const wchar_t* name) {
    return GetDlgItem(FindWindowW(echorift::Form1::ClassName, nullptr), idOf(name));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc < (command == L"escape" || command == L"abort" ? 2 : 3)) {
        std::fprintf(stderr, "usage: echorift-screen-driver COMMAND ARGUMENT...\n");
        return 2;
    }
    if (command == L"wait") {
        const bool gone = argc > 3 && std::wstring(argv[3]) == L"gone";
        for (int waited = 0; waited < 120000; waited += 100) {
            if ((findVisible(argv[2]) == nullptr) == gone)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 1;
    }
    if (command == L"rect") {
        const HWND window = findVisible(argv[2]);
        RECT box{};
        if (window == nullptr || !GetWindowRect(window, &box))
            return 1;
        std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right - box.left,
                    box.bottom - box.top);
        return 0;
    }
    if (command == L"row") {
        // Messages whose answers need no memory of this process: the header's height from its
        // window, a row's height from the list's own estimate for one and for two rows.
        const HWND list = GetDlgItem(findVisible(echorift::frmContents::ClassName),
                                     echorift::frmContents::lstEntries);
        RECT header{};
        GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
        const auto height = [list](int rows) {
            return HIWORD(SendMessageW(list, LVM_APPROXIMATEVIEWRECT, rows, MAKELPARAM(-1, -1)));
        };
        const int row = height(2) - height(1);
        const int y = (header.bottom - header.top) + row * std::stoi(argv[2]) + row / 2;
        const LPARAM at = MAKELPARAM(40, y);
        return PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
                       PostMessageW(list, WM_LBUTTONUP, 0, at)
                   ? 0
                   : 1;
    }
    if (command == L"set" && argc > 3) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(control(argv[2]), WM_SETTEXT, 0,
                                   reinterpret_cast<LPARAM>(argv[3]), SMTO_ABORTIFHUNG, 5000,
                                   &result) != 0
                   ? 0
                   : 1;
    }
    if (command == L"text") {
        wchar_t text[4096] = {};
        DWORD_PTR length = 0;
        if (SendMessageTimeoutW(control(argv[2]), WM_GETTEXT, std::size(text),
                                reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                                &length) == 0)
            return 1;
        std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
        utf8.resize(static_cast<std::size_t>(
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr)));
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    if (command == L"start") {
        std::wstring commandLine = argv[2];
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &started))
            return 1;
        DWORD status = 0;
        if (argc > 3 && std::wstring(argv[3]) == L"wait" &&
            (WaitForSingleObject(started.hProcess, 60000) != WAIT_OBJECT_0 ||
             !GetExitCodeProcess(started.hProcess, &status)))
            status = 1;
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return static_cast<int>(status);
    }
    if (command == L"filename") {
        // The file name box: a combo box in the dialogs with a history, an edit box otherwise.
        const HWND dialog = findVisible(L"#32770");
        HWND name = GetDlgItem(dialog, cmb13);
        if (name == nullptr)
            name = GetDlgItem(dialog, edt1);
        DWORD_PTR result = 0;
        if (name == nullptr ||
            SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]),
                                SMTO_ABORTIFHUNG, 5000, &result) == 0)
            return 1;
        return PostMessageW(dialog, WM_COMMAND, IDOK, 0) ? 0 : 1;
    }
    if (command == L"click")
        return PostMessageW(control(argv[2]), BM_CLICK, 0, 0) ? 0 : 1;
    if (command == L"command")
        return PostMessageW(FindWindowW(echorift::Form1::ClassName, nullptr), WM_COMMAND,
                            static_cast<WPARAM>(idOf(argv[2])), 0)
                   ? 0
                   : 1;
    if (command == L"press" && argc > 3) {
        const int id = std::wstring(argv[2]) == echorift::frmBatch::ClassName ? batchIdOf(argv[3])
                                                                              : idOf(argv[3]);
        return PostMessageW(findVisible(argv[2]), WM_COMMAND, static_cast<WPARAM>(id), 0) ? 0 : 1;
    }
    const HWND main = FindWindowW(echorift::Form1::ClassName, nullptr);
    if (command == L"menu")
        return PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(argv[2][0])) ? 0
                                                                                              : 1;
    if (command == L"escape")
        return PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0) ? 0 : 1;
    if (command == L"abort")
        return PostMessageW(
                   GetDlgItem(findVisible(echorift::Form2::ClassName), echorift::Form2::Command1),
                   BM_CLICK, 0, 0)
                   ? 0
                   : 1;
    if (command == L"close")
        return PostMessageW(findVisible(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    std::fprintf(stderr, "echorift-screen-driver: unknown command\n");
    return 2;
}
