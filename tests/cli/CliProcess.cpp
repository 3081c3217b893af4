#include "CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace echorift::test {
namespace {

void check(int result, const char* what) {
    if (result != 0)
        throw std::runtime_error(std::string("cannot start echorift-cli: ") + what);
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder) {
    int pipeFds[2];
    check(::pipe2(pipeFds, O_CLOEXEC), "pipe");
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, m_errFd, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The child must see Ctrl+C even when the tests run where it is ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words{ECHORIFT_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&m_pid, ECHORIFT_CLI_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start echorift-cli");
    }
}

CliProcess::~CliProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_outFd);
    ::close(m_errFd);
}

bool CliProcess::readMore() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_outFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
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
    ::kill(m_pid, SIGINT);
}

CliResult CliProcess::finish() {
    while (readMore()) {
    }
    int waitStatus = 0;
    while (::waitpid(m_pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;

    CliResult result;
    result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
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
