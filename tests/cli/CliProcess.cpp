/*
 * Starts echorift-cli with fork and execv in a given folder, with standard input from /dev/null
 * and standard output and error going into pipes. readMore polls both pipes and appends what
 * arrives to m_out and m_err. readLine hands out lines from m_out by moving m_lineStart forward
 * without removing text, so finish can still return the whole output. Two /proc readers let
 * sendSignal wait until earlier signals have been taken in, and let waitUntilOutputBlocks see the
 * child asleep in a pipe write. finish reaps the child and sets m_pid to -1; otherwise the
 * destructor kills and reaps it.
 */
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
    // When the file cannot be opened, for example because the process is gone, no line is read and
    // the result is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Both masks are hexadecimal after a seven-character prefix, so any character other than
        // 0, space or tab means a bit is set. SigPnd is the thread's set and ShdPnd the
        // process-wide one.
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
    // wchan holds the kernel function the process sleeps in, and is "0" or empty when the process
    // is not sleeping or the name is hidden.
    std::ifstream(proc + "/wchan") >> where;
    if (!where.empty() && where != "0")
        return where.find("pipe_write") != std::string::npos;
    std::string stat;
    std::getline(std::ifstream(proc + "/stat"), stat);
    // The state letter follows the closing parenthesis of the command name. rfind is used because
    // the name itself may contain ')'. "S" means an interruptible sleep.
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && stat.compare(nameEnd, 3, ") S") == 0;
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, const ChildLimits& limits) {
    int pipeFds[2];
    int errFds[2];
    // Close-on-exec keeps every pipe end out of the executed program. dup2 clears that flag on the
    // copies at descriptors 0, 1 and 2, so only those survive execv.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0 || ::pipe2(errFds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot start echorift-cli: pipe");
    m_outFd = pipeFds[0];
    m_errFd = errFds[0];
#ifdef F_SETPIPE_SZ
    // As small as it gets, so that a child that prints much soon waits for the test.
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
#endif
    // argv and folderText are built before fork, because the child may only make async-signal-safe
    // calls and so must not allocate.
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
        // 127 marks a child that failed before execv, and finish reports it as an ordinary exit
        // status.
        if (devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(pipeFds[1], 1) < 0 ||
            ::dup2(errFds[1], 2) < 0 || ::chdir(folderText.c_str()) != 0)
            ::_exit(127);
        // The child must see these signals even when the tests run where they are ignored.
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signalNumber, SIG_DFL);
        // Clears any signal mask inherited from the test process.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (limits.addressSpace) {
            // The soft and hard limits are the same, so the child cannot raise them again.
            const rlimit limit{*limits.addressSpace, *limits.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        if (limits.fileSize) {
            const rlimit limit{*limits.fileSize, *limits.fileSize};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
                ::_exit(127);
        }
        ::execv(ECHORIFT_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::close(errFds[1]);
}

CliProcess::~CliProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0)
        ::close(m_outFd);
    if (m_errFd >= 0)
        ::close(m_errFd);
}

bool CliProcess::readMore(int timeoutMs) {
    // Returns false at once when both pipes have already ended.
    if (m_outFd < 0 && m_errFd < 0)
        return false;
    // A closed end is left out of the poll by its negative descriptor.
    pollfd ready[2]{{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    int polled = 0;
    // A poll interrupted by a signal is retried with the full timeout. The default of -1 waits
    // with no limit.
    while ((polled = ::poll(ready, 2, timeoutMs)) < 0 && errno == EINTR) {
    }
    // A timeout, or a poll error other than EINTR, reports that nothing came.
    if (polled <= 0)
        return false;
    const auto drain = [](int& fd, std::string& into) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
        }
        // A read of 0 is end of file. It closes the pipe and sets the descriptor to -1, so later
        // polls skip it. Each call reads at most 4096 bytes from each pipe.
        if (got <= 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        into.append(buffer, static_cast<std::size_t>(got));
    };
    if (ready[0].revents != 0)
        drain(m_outFd, m_out);
    if (ready[1].revents != 0)
        drain(m_errFd, m_err);
    return m_outFd >= 0 || m_errFd >= 0;
}

// A last piece of output without a newline is never returned as a line, though it stays in m_out
// for finish.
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
    // After ten seconds the signal is sent even if an earlier one is still pending.
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (signalPending(m_pid) && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(m_pid, signalNumber);
}

bool CliProcess::waitUntilOutputBlocks() {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    for (int unread = 0; Clock::now() < giveUp;
         std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
        // FIONREAD counts bytes written but not yet read. With the child asleep in pipe_write,
        // this shows the child is held up by the test.
        if (::ioctl(m_outFd, FIONREAD, &unread) == 0 && unread > 0 && waitsOnPipe(m_pid))
            return true;
    }
    return false;
}

// Once closed, a write by the child gets SIGPIPE, which the child has at its default action, or
// EPIPE.
void CliProcess::closeOutput() {
    if (m_outFd >= 0)
        ::close(m_outFd);
    m_outFd = -1;
}

bool CliProcess::endsUnread(std::chrono::milliseconds limit) {
    const auto giveUp = Clock::now() + limit;
    for (;;) {
        // Looked at, not reaped: finish() collects the status.
        siginfo_t info{};
        // si_pid stays 0 while the child has not ended, because of WNOHANG. WNOWAIT leaves the
        // child waitable.
        if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == m_pid)
            return true;
        if (Clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CliResult CliProcess::finish(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Clamped at 0, because poll takes a negative timeout as "wait forever".
    const auto msLeft = [deadline] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
    };
    CliResult result;
    // Both pipes are drained before reaping, so a child blocked on a full pipe can get on and
    // exit.
    while ((m_outFd >= 0 || m_errFd >= 0) && msLeft() > 0)
        readMore(msLeft());
    int waitStatus = 0;
    for (;;) {
        const int waited = ::waitpid(m_pid, &waitStatus, WNOHANG);
        // A waitpid error other than EINTR, such as no such child, ends the wait with waitStatus
        // unchanged.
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
    // The child is reaped now, so the destructor must not kill or wait for it again.
    m_pid = -1;

    // status stays -1 and signal stays 0 for a child that was killed here.
    if (!result.killed && WIFEXITED(waitStatus))
        result.status = WEXITSTATUS(waitStatus);
    else if (!result.killed && WIFSIGNALED(waitStatus))
        result.signal = WTERMSIG(waitStatus);
    result.out = m_out;
    result.err = m_err;
    return result;
}

CliResult runCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    // Uses finish's default limit of two minutes, and the temporary's destructor closes the pipes.
    return CliProcess(arguments, folder).finish();
}

} // namespace echorift::test
