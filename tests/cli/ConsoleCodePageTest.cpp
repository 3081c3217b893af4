// echorift-cli.exe as a child on the test's own console: however it ends, it leaves the
// console's code pages as it found them.
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace echorift::test {
namespace {

std::wstring programPath() {
    std::wstring path = std::filesystem::path(ECHORIFT_CLI_PATH).wstring();
    // Under Wine the build's path is a Unix one, and Wine shows the Unix root as drive Z:.
    if (!path.empty() && path.front() == L'/')
        path = L"Z:" + path;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

/// Runs echorift-cli.exe with `arguments` on this console and returns its exit status.
DWORD runOnThisConsole(const std::vector<std::wstring>& arguments) {
    std::wstring commandLine = L"\"" + programPath() + L"\"";
    for (const std::wstring& argument : arguments)
        commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return ~DWORD{0};
    DWORD status = ~DWORD{0};
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    else
        TerminateProcess(process.hProcess, status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

TEST(ConsoleCodePages, AreAsTheProgramFoundThemHoweverItEnds) {
    if (GetConsoleCP() == 0 && !AllocConsole())
        GTEST_SKIP() << "no console to share";
    constexpr UINT inputCodePage = 437;
    constexpr UINT outputCodePage = 932;
    ASSERT_TRUE(SetConsoleCP(inputCodePage));
    ASSERT_TRUE(SetConsoleOutputCP(outputCodePage));
    TempDir dir;
    PackBuilder builder;
    builder.add("a.wav", riffData(100));
    builder.writeTo(dir / "pack.fpk");
    const std::wstring pack = (dir / "pack.fpk").wstring();

    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
        DWORD status;
    } cases[]{
        {"extract", {L"extract", pack, L"-o", dir.path().wstring()}, 0},
        {"list", {L"list", L"--json", pack}, 0},
        {"version", {L"--version"}, 0},
        {"failure", {L"list", (dir / "missing.fpk").wstring()}, 1},
        {"usage error", {L"extract"}, 2},
    };
    for (const auto& [name, arguments, status] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runOnThisConsole(arguments), status);
        EXPECT_EQ(GetConsoleCP(), inputCodePage);
        EXPECT_EQ(GetConsoleOutputCP(), outputCodePage);
        SetConsoleCP(inputCodePage);
        SetConsoleOutputCP(outputCodePage);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "a.wav"));
}

} // namespace
} // namespace echorift::test
