#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift::test {

/// How a finished echorift-cli ended and what it printed.
struct CliResult {
    int status = -1; ///< Exit status; -1 when a signal ended it.
    std::string out;
    std::string err;
};

/// The built echorift-cli running as a child process in a given folder, with no input,
/// its standard output read through a pipe.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    /// The next line of standard output without its newline; nothing once the output ended.
    std::optional<std::string> readLine();
    /// Sends SIGINT, as Ctrl+C in a terminal would.
    void interrupt();
    /// Waits for the end; `out` holds the whole standard output, lines already read included.
    CliResult finish();

private:
    bool readMore();

    int m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::size_t m_lineStart = 0;
};

/// Runs echorift-cli with `arguments` in `folder` and waits for it.
CliResult runCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

} // namespace echorift::test
