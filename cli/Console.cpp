#include "cli/Console.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <shellapi.h> // needs windows.h first
#else
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace echorift {
namespace {

// Set by signal handlers (on Windows from a thread of their own), read by the run.
std::atomic<int> interrupted{0};
std::atomic<int> stopSignalNumber{0};
static_assert(std::atomic<int>::is_always_lock_free, "handlers may use only lock-free atomics");

void askToStop(int signalNumber) {
    int none = 0;
    stopSignalNumber.compare_exchange_strong(none, signalNumber);
}

extern "C" void onInterrupt(int signalNumber) {
    if (interrupted.exchange(1) != 0) {
        askToStop(signalNumber);
        return;
    }
#ifndef _WIN32
    // The first Ctrl+C lets a write in progress go on; the second must not wait for it.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
#endif
}

extern "C" void onStopSignal(int signalNumber) {
    askToStop(signalNumber);
}

} // namespace

#ifdef _WIN32

namespace {

// The console as the program found it, put back however the program ends.
UINT foundInputCodePage = 0;
UINT foundOutputCodePage = 0;
HANDLE foundModeOutput = INVALID_HANDLE_VALUE;
DWORD foundOutputMode = 0;
std::atomic<bool> consoleRestored{false};
std::atomic<bool> signalsCaught{false};

void restoreConsole() {
    if (consoleRestored.exchange(true))
        return;
    if (foundModeOutput != INVALID_HANDLE_VALUE)
        SetConsoleMode(foundModeOutput, foundOutputMode);
    if (foundInputCodePage != 0)
        SetConsoleCP(foundInputCodePage);
    if (foundOutputCodePage != 0)
        SetConsoleOutputCP(foundOutputCodePage);
}

// Called on a thread of its own. Ctrl+C and Ctrl+Break go to the run once catchSignals() was
// called; everything else ends the program next, without going back through main.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (signalsCaught.load() && event == CTRL_C_EVENT) {
        onInterrupt(SIGINT);
        return TRUE;
    }
    if (signalsCaught.load() && event == CTRL_BREAK_EVENT) {
        onStopSignal(SIGBREAK);
        return TRUE;
    }
    restoreConsole();
    return FALSE;
}

} // namespace

void prepareConsole() {
    // Both give 0 without a console, and then nothing is changed.
    foundInputCodePage = GetConsoleCP();
    foundOutputCodePage = GetConsoleOutputCP();
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode)) {
        foundModeOutput = output;
        foundOutputMode = mode;
    }
    std::atexit(restoreConsole);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    if (foundOutputCodePage != 0)
        SetConsoleOutputCP(CP_UTF8);
    if (foundModeOutput != INVALID_HANDLE_VALUE)
        SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(text.size() - 1);
        arguments.push_back(std::move(text));
    }
    LocalFree(wide);
    return arguments;
}

bool standardOutputIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

int terminalWidth() {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &screen))
        return 0;
    return screen.srWindow.Right - screen.srWindow.Left + 1;
}

void catchSignals() {
    // Taken through the console's handler rather than signal(), which Windows resets after
    // every delivery. A process started with Ctrl+C turned off is not told about it.
    signalsCaught = true;
}

#else

void prepareConsole() {}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

int terminalWidth() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

void catchSignals() {
    struct Caught {
        int number;
        void (*handler)(int);
        bool evenIfIgnored;
        bool restart;
    };
    // Ctrl+C in a background job and SIGHUP under nohup stay ignored. A closed output is always
    // noticed, so that the run ends as it does on SIGTERM instead of going on unseen.
    for (const Caught& caught :
         {Caught{SIGINT, onInterrupt, false, true}, Caught{SIGTERM, onStopSignal, false, false},
          Caught{SIGHUP, onStopSignal, false, false}, Caught{SIGPIPE, onStopSignal, true, false}}) {
        struct sigaction previous {};
        if (::sigaction(caught.number, nullptr, &previous) != 0 ||
            (previous.sa_handler == SIG_IGN && !caught.evenIfIgnored))
            continue;
        struct sigaction action {};
        action.sa_handler = caught.handler;
        sigemptyset(&action.sa_mask);
        // A first Ctrl+C lets a write in progress go on; the run looks at the flags at every
        // pump. A stop cuts short a write to an output nobody reads, which would never return.
        action.sa_flags = caught.restart ? SA_RESTART : 0;
        ::sigaction(caught.number, &action, nullptr);
    }
}

#endif

bool interruptRequested() {
    return interrupted.load() != 0;
}

int stopSignal() {
    return stopSignalNumber.load();
}

void endAfterStop(int status) {
#ifdef _WIN32
    restoreConsole();
#endif
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace echorift
