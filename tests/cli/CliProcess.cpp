#include "CliProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace echorift::test {
namespace {

using Clock = std::chrono::steady_clock;

/// True while a signal sent to `pid` waits to be taken in (Linux: /proc/PID/status).
bool signalPending(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if ((line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) &&
            line.find_first_not_of("0 \t", 7) != std::string::npos)
            return true;
    }
    return false;
}

/// True when `pid` sleeps in a write to a pipe (Linux: /proc/PID/wchan; where that is hidden,
/// any sleep counts).
bool waitsOnPipe(int pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string where;
    std::ifstream(proc + "/wchan") >> where;
    if (!where.empty() && where != "0")
        return where.find("pipe_write") != std::string::npos;
    std::string stat;
    std::getline(std::ifstream(proc + "/stat"), stat);
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.compare(nameEnd, 3, ") S") == 0;
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder,
                       std::optional<std::size_t> addressSpaceLimit) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot start echorift-cli: pipe");
    m_outFd = pipeFds[0];
#ifdef F_SETPIPE_SZ
    // As small as it gets, so that a child that prints much soon waits for the test.
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
#endif
    std::FILE* errFile = std::tmpfile();
    if (errFile == nullptr)
        throw std::runtime_error("cannot start echorift-cli: tmpfile");
    m_errFd = ::fcntl(::fileno(errFile), F_DUPFD_CLOEXEC, 3);
    std::fclose(errFile);

    std::vector<std::string> words{ECHORIFT_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string folderText = folder.string();

    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot start echorift-cli: fork");
    if (m_pid == 0) {
        // Only async-signal-safe calls from here on.
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(pipeFds[1], 1) < 0 ||
            ::dup2(m_errFd, 2) < 0 || ::chdir(folderText.c_str()) != 0)
            ::_exit(127);
        // The child must see these signals even when the tests run where they are ignored.
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signalNumber, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (addressSpaceLimit) {
            const rlimit limit{*addressSpaceLimit, *addressSpaceLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        ::execv(ECHORIFT_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
}

CliProcess::~CliProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0)
        ::close(m_outFd);
    ::close(m_errFd);
}

bool CliProcess::readMore(int timeoutMs) {
    if (m_outFd < 0)
        return false;
    pollfd ready{m_outFd, POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (polled <= 0)
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_outFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(m_outFd);
            m_outFd = -1;
            return false;
        }
        m_out.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<std::string> CliProcess::readLine() {
    for (;;) {
        const std::size_t end = m_out.find('\n', m_lineStart);
        if (end != std::string::npos) {
            std::string line = m_out.substr(m_lineStart, end - m_lineStart);
            m_lineStart = end + 1;
            return line;
        }
        if (!readMore())
            return std::nullopt;
    }
}

void CliProcess::interrupt() {
    sendSignal(SIGINT);
}

void CliProcess::sendSignal(int signalNumber) {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (signalPending(m_pid) && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(m_pid, signalNumber);
}

void CliProcess::waitUntilOutputBlocks() {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    for (int unread = 0; Clock::now() < giveUp;
         std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
        if (::ioctl(m_outFd, FIONREAD, &unread) == 0 && unread > 0 && waitsOnPipe(m_pid))
            return;
    }
}

void CliProcess::closeOutput() {
    if (m_outFd >= 0)
        ::close(m_outFd);
    m_outFd = -1;
}

CliResult CliProcess::finish(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    const auto msLeft = [deadline] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    };
    CliResult result;
    while (m_outFd >= 0 && msLeft() > 0)
        readMore(msLeft());
    int waitStatus = 0;
    for (;;) {
        const int waited = ::waitpid(m_pid, &waitStatus, WNOHANG);
        if (waited == m_pid || (waited < 0 && errno != EINTR))
            break;
        if (msLeft() == 0) {
            ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, &waitStatus, 0) < 0 && errno == EINTR) {
            }
            result.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;

    if (!result.killed && WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    else if (!result.killed && WIFSIGNALED(waitStatus))
        result.signal = WTERMSIG(waitStatus);
    result.out = m_out;
    char buffer[4096];
    ::lseek(m_errFd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(m_errFd, buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<std::size_t>(got));
    return result;
}

CliResult runCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    return CliProcess(arguments, folder).finish();
}

} // namespace echorift::test
