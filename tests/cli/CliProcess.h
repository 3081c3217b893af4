#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift::test {

/// How a finished echorift-cli ended and what it printed.
struct CliResult {
    int status = -1;     ///< Exit status; -1 when a signal ended it.
    int signal = 0;      ///< The signal that ended it; 0 when it exited.
    bool killed = false; ///< It had not ended in time and was killed.
    std::string out;
    std::string err;
};

/// Resource limits of the child, in bytes.
struct ChildLimits {
    std::optional<std::size_t> addressSpace; ///< Its memory (RLIMIT_AS).
    /// The size any file it writes may reach (RLIMIT_FSIZE, with SIGXFSZ ignored so that a
    /// write beyond it fails as on a full disk instead of killing the child).
    std::optional<std::size_t> fileSize;
};

/// The built echorift-cli running as a child process in a given folder, with no input,
/// its standard output and standard error read through pipes.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const ChildLimits& limits = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    /// The next line of standard output without its newline; nothing once the output ended.
    std::optional<std::string> readLine();
    /// Sends SIGINT, as Ctrl+C in a terminal would.
    void interrupt();
    /// Sends `signalNumber` once the child has taken in every signal sent before, so that two
    /// of a kind are not merged into one.
    void sendSignal(int signalNumber);
    /// Waits until the child waits for the test to read its output, asleep in a write to the
    /// full pipe; false when it never came to that within ten seconds.
    [[nodiscard]] bool waitUntilOutputBlocks();
    /// Closes the reading end of standard output, as a reader that went away does.
    void closeOutput();
    /// True when the child ends within `limit` while nothing of its output is read.
    bool endsUnread(std::chrono::milliseconds limit);
    /// Waits for the end, killing the child if it has not ended within `limit`; `out` holds the
    /// whole standard output, lines already read included.
    CliResult finish(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    /// Reads what either pipe holds; false once nothing came within `timeoutMs` or both ended.
    bool readMore(int timeoutMs = -1);

    int m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::string m_err;
    std::size_t m_lineStart = 0;
};

/// Runs echorift-cli with `arguments` in `folder` and waits for it.
CliResult runCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

} // namespace echorift::test
