#pragma once

#include "ui/win32/Dialogs.h"
#include "ui/win32/WideText.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

namespace echorift::test {

/// Dialogs that never block: they record every call and answer from a script. Installed for as
/// long as the object lives.
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        HWND owner;
        MessageKind kind;
        std::wstring text;
        std::wstring detail;
    };
    struct OpenFile {
        HWND owner;
        OpenFileRequest request;
    };
    struct SaveFile {
        HWND owner;
        SaveFileRequest request;
    };
    struct Folder {
        HWND owner;
        std::wstring title;
    };

    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::vector<Message> messages;
    std::vector<OpenFile> openFiles;
    std::vector<SaveFile> saveFiles;
    std::vector<Folder> folders;
    std::vector<std::wstring> urls;

    /// The buttons pressed in the next message boxes; OK once the list is used up.
    std::deque<MessageAnswer> answers;
    /// The next chosen paths; an empty one, or none left, is a cancelled dialog.
    std::deque<std::wstring> chosenFiles;
    std::deque<std::wstring> chosenSaveFiles;
    std::deque<std::wstring> chosenFolders;
    /// Called while a message box would be on the screen.
    std::function<void(const Message&)> whileShown;

    MessageAnswer showMessage(HWND owner, MessageKind kind, std::wstring_view text,
                              std::wstring_view detail) override {
        messages.push_back({owner, kind, std::wstring(text), std::wstring(detail)});
        if (whileShown)
            whileShown(messages.back());
        return next(answers, MessageAnswer::Ok);
    }
    std::wstring chooseOpenFile(HWND owner, const OpenFileRequest& request) override {
        openFiles.push_back({owner, request});
        return next(chosenFiles, std::wstring());
    }
    std::wstring chooseSaveFile(HWND owner, const SaveFileRequest& request) override {
        saveFiles.push_back({owner, request});
        return next(chosenSaveFiles, std::wstring());
    }
    std::wstring chooseFolder(HWND owner, std::wstring_view title) override {
        folders.push_back({owner, std::wstring(title)});
        return next(chosenFolders, std::wstring());
    }
    bool openUrl(std::wstring_view url) override {
        urls.emplace_back(url);
        return urlsOpen;
    }
    bool urlsOpen = true; ///< Whether the shell has a program for what openUrl is given.

private:
    template <typename T> static T next(std::deque<T>& script, T otherwise) {
        if (script.empty())
            return otherwise;
        T first = script.front();
        script.pop_front();
        return first;
    }
};

/// Handles every waiting message of this thread; true when a quit request was among them.
inline bool pumpMessages() {
    MSG message{};
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return quit;
}

/// The text of the cell at `row` and `column` of the list view `list`, however long.
inline std::wstring listCell(HWND list, int row, int column = 0) {
    std::wstring text(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<std::size_t>(
            SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

/// The texts of every row of the list view `list` in `column`, from the top.
inline std::vector<std::wstring> listColumn(HWND list, int column = 0) {
    std::vector<std::wstring> texts;
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        texts.push_back(listCell(list, row, column));
    return texts;
}

/// Selects `rows` of the list view `list`, and no other.
inline void selectListRows(HWND list, std::initializer_list<int> rows) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (const int row : rows)
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

/// A shell drop of `paths` at `point` of the client area, as Explorer hands it over: a DROPFILES
/// block with wide paths, each ending in NUL, and one more NUL.
inline HDROP fileDrop(const std::vector<std::wstring>& paths, POINT point = {}) {
    std::wstring list;
    for (const std::wstring& path : paths) {
        list += path;
        list += L'\0';
    }
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

/// Delivers a drop of `paths` onto `field` at `point`, which frees it.
inline void dropFiles(HWND field, const std::vector<std::wstring>& paths, POINT point = {}) {
    SendMessageW(field, WM_DROPFILES, reinterpret_cast<WPARAM>(fileDrop(paths, point)), 0);
}

inline std::wstring widePath(const std::filesystem::path& path) {
    return path.wstring();
}

/// Where a window's frame lies on the screen, and its outer size, in pixels.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

inline void PrintTo(const Frame& frame, std::ostream* out) {
    *out << "{" << frame.left << ", " << frame.top << ", " << frame.width << " x " << frame.height
         << "}";
}

inline Frame frameOf(HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

/// True on the screen the window tests are written for: Wine's null display driver gives one
/// screen of 1024 x 768 pixels at 96 dots per inch. The places the tests expect hold only there.
inline bool onTheTestScreen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    return screen.left == 0 && screen.top == 0 && screen.right == 1024 && screen.bottom == 768 &&
           GetDpiForSystem() == USER_DEFAULT_SCREEN_DPI;
}

/// The first window of this thread with the given class, or null.
inline HWND findThreadWindow(const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring_view(name) != wanted.className)
                return TRUE;
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

/// Runs `act` from a timer once a window of `modalClass` is there, in the modal loop that `show`
/// starts, then makes sure the modal window is gone so that `show` returns.
inline void whileModal(const std::function<void()>& show, const std::function<void()>& act,
                       const wchar_t* modalClass) {
    struct Script {
        std::function<void()> act;
        const wchar_t* modalClass;
        bool acting = false;
        bool acted = false;
    };
    static Script* running = nullptr;
    Script script{act, modalClass};
    running = &script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        Script& now = *running;
        // The act may pump messages, and with them this timer: it runs once, to its end.
        if (now.acting)
            return;
        if (!now.acted) {
            // `show` may pump messages of its own before its modal window comes.
            if (findThreadWindow(now.modalClass) == nullptr)
                return;
            now.acting = true;
            if (now.act)
                now.act();
            now.acting = false;
            now.acted = true;
        } else if (const HWND modal = findThreadWindow(now.modalClass)) {
            // Whatever the act left open is closed, so that the test goes on.
            DestroyWindow(modal);
        }
    });
    show();
    KillTimer(nullptr, timer);
    running = nullptr;
}

} // namespace echorift::test
