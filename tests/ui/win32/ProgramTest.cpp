/*
 * Tests the Windows program's startup behaviour: the code page, the named single-instance lock,
 * how a second start hands its argument text to the running instance, and the catch-all that turns
 * anything thrown into an error message and a status. The program tests launch the built
 * executable through Started, poll for its visible main window by class and process, read the path
 * box with WM_GETTEXT and wait on exit codes. The exception tests run
 * Module1::runCatchingEverything under test::ScriptedDialogs and check the messages it records.
 */
#include "Win32TestSupport.h"
#include "ui/win32/Form1.h"
#include "ui/win32/Module1.h"
#include "ui/win32/SingleInstance.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace echorift {
namespace {

TEST(Locale, WindowsRunsWithTheJapaneseCodePage) {
    // The tests run as on the Japanese systems the program serves.
    EXPECT_EQ(GetACP(), 932u);
}

std::wstring uniqueName(const wchar_t* what) {
    // Appending the process id keeps names apart between test runs at the same time.
    return L"Local\\EchoriftTest-" + std::wstring(what) + L"-" +
           std::to_wstring(GetCurrentProcessId());
}

TEST(SingleInstance, OneHolderPerNameUntilItEnds) {
    // rfind from position 0 can only return 0 when the string begins with the text, so this checks
    // the prefix, which ends in the start of a SID string.
    EXPECT_EQ(SingleInstance::defaultName().rfind(L"Local\\Echorift-S-1-", 0), 0u);
    const std::wstring name = uniqueName(L"holder");
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.acquire());
        SingleInstance second(name);
        EXPECT_FALSE(second.acquire());
    }
    SingleInstance afterwards(name);
    EXPECT_TRUE(afterwards.acquire());
}

TEST(SingleInstance, AnotherObjectUnderTheNameNeverKeepsTheProgramFromStarting) {
    // Another kind of object squatting on the name.
    const std::wstring eventName = uniqueName(L"event");
    // A manual-reset, unsignalled event takes the name, so a mutex of the same name cannot be
    // created under it.
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(SingleInstance(eventName).acquire());
    CloseHandle(event);

    // A mutex that only the world group owns and nobody may open.
    const std::wstring mutexName = uniqueName(L"foreign");
    PSECURITY_DESCRIPTOR foreign = nullptr;
    // The owner is Everyone, and a deny entry takes all access from Everyone.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"O:WDD:(D;;GA;;;WD)", SDDL_REVISION_1, &foreign, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, foreign, FALSE};
    const HANDLE squatter = CreateMutexW(&attributes, FALSE, mutexName.c_str());
    // The descriptor is only needed during CreateMutexW, and memory from the conversion is freed
    // with LocalFree.
    LocalFree(foreign);
    // If the system refuses to create such a mutex, this case is skipped rather than failed.
    if (squatter != nullptr) {
        EXPECT_TRUE(SingleInstance(mutexName).acquire());
        CloseHandle(squatter);
    }
}

/// The program built beside this test, as a Windows path.
std::wstring programPath() {
    std::wstring path = wideFromUtf8(ECHORIFT_PROGRAM);
    if (!path.empty() && path.front() == L'/') {
        for (wchar_t& c : path)
            c = c == L'/' ? L'\\' : c;
        path = L"Z:" + path; // Wine's drive for the build machine's root
    }
    return path;
}

/// A started instance of the program.
struct Started {
    PROCESS_INFORMATION process{};
    // On failure, process is zeroed, so a null hProcess tells the caller the start failed and the
    // destructor does nothing.
    explicit Started(const std::wstring& argumentText) {
        // Quoting the path keeps any spaces in it, and the argument text follows exactly as given.
        std::wstring commandLine = L"\"" + programPath() + L"\" " + argumentText;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process))
            process = {};
    }
    ~Started() {
        if (process.hProcess != nullptr) {
            // A zero-timeout wait only checks the state: a process still running is ended with
            // status 1, so a failing test leaves nothing behind.
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    /// The process's main window, once it shows one.
    HWND mainWindow(int waitMilliseconds = 20000) const {
        // It polls every 50 ms, so the default 20000 ms allows up to 400 searches.
        for (int waited = 0; waited < waitMilliseconds; waited += 50) {
            struct Search {
                DWORD process;
                HWND found;
            } search{process.dwProcessId, nullptr};
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto& wanted = *reinterpret_cast<Search*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    wchar_t name[64] = {};
                    GetClassNameW(window, name, 64);
                    // Only a visible Form1 window of this process matches, and returning FALSE
                    // stops the enumeration at the first match.
                    if (owner != wanted.process || std::wstring_view(name) != Form1::ClassName ||
                        !IsWindowVisible(window))
                        return TRUE;
                    wanted.found = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr)
                return search.found;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }
    /// The exit code once the process has ended within the wait, or nothing.
    std::optional<DWORD> exitCode(DWORD waitMilliseconds) const {
        // A timeout or failed wait gives nothing, so exitCode(0) asks without blocking whether the
        // process has already ended.
        if (WaitForSingleObject(process.hProcess, waitMilliseconds) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

TEST(Program, TakesTheWholeArgumentTextAndASecondStartHandsItsPackOver) {
    // The quotes, the space and Japanese name in the path, the two spaces and the option-like
    // words must all reach the box unchanged.
    const std::wstring argumentText = L"\"C:\\my packs\\音声.fpk\"  -x /y";
    Started first(argumentText);
    ASSERT_NE(first.process.hProcess, nullptr) << "cannot start " << utf8FromWide(programPath());
    const HWND window = first.mainWindow();
    ASSERT_NE(window, nullptr);
    // The path box holds the argument text as it came, quotes and all, never an option.
    const auto packBox = [window] {
        wchar_t text[256] = {};
        SendMessageW(GetDlgItem(window, Form1::Text1), WM_GETTEXT, 256,
                     reinterpret_cast<LPARAM>(text));
        return std::wstring(text);
    };
    EXPECT_EQ(packBox(), argumentText);

    // A second start ends at once, its pack in the first one's box; one without a pack hands
    // nothing over.
    const std::wstring other = L"C:\\ボイス パック\\第 1 章.fpk";
    Started second(other);
    EXPECT_EQ(second.exitCode(20000), std::optional<DWORD>(0));
    // The first instance must still be running after taking the pack.
    EXPECT_EQ(first.exitCode(0), std::nullopt);
    EXPECT_EQ(packBox(), other);
    // An empty argument text also exits with 0 but leaves the box as it was.
    Started bare(L"");
    EXPECT_EQ(bare.exitCode(20000), std::optional<DWORD>(0));
    EXPECT_EQ(packBox(), other);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.exitCode(20000), std::optional<DWORD>(0));
}

TEST(Program, WhatTheProgramThrowsIsShownAndEndsItWithStatus1) {
    struct Case {
        const char* what;
        std::function<int()> program;
        int status;
        std::wstring message; ///< Empty: no message.
    };
    // A plain return keeps its value; each throw gives status 1, runtime_error adds its what()
    // text, and an unknown type shows "?".
    const Case cases[] = {
        {"an ordinary end", [] { return 3; }, 3, L""},
        {"memory", []() -> int { throw std::bad_alloc(); }, 1, L"メモリが不足しています。"},
        {"an error", []() -> int { throw std::runtime_error("no window"); }, 1,
         L"予期しないエラーです: no window"},
        {"anything else", []() -> int { throw 7; }, 1, L"予期しないエラーです: ?"},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        EXPECT_EQ(Module1::runCatchingEverything(c.program), c.status) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(dialogs.messages.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error) << c.what;
        EXPECT_EQ(dialogs.messages[0].text, c.message) << c.what;
        // The error box has no owner window.
        EXPECT_EQ(dialogs.messages[0].owner, nullptr) << c.what;
    }

    // A message box that cannot be shown either still leaves the status.
    test::ScriptedDialogs failing;
    // The hook throws while the message is shown, so the report itself fails, yet the status must
    // still be 1.
    failing.whileShown = [](const test::ScriptedDialogs::Message&) { throw std::bad_alloc(); };
    EXPECT_EQ(Module1::runCatchingEverything([]() -> int { throw std::bad_alloc(); }), 1);
}

} // namespace
} // namespace echorift
