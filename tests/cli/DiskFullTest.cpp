// echorift-cli meeting a real full disk: the child runs under a small file size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that writes fail instead of killing it).
#include "PackBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace echorift::test {
namespace {

namespace fs = std::filesystem;

struct LimitedRun {
    int status = -1; ///< Exit status; -1 when a signal ended the child.
    std::string err;
};

/// Runs echorift-cli with `arguments`, no file it writes growing beyond `fileSizeLimit` bytes.
LimitedRun runWithFileSizeLimit(std::vector<std::string> arguments, rlim_t fileSizeLimit) {
    arguments.insert(arguments.begin(), ECHORIFT_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        // Only async-signal-safe calls from here on. Standard output goes to /dev/null and
        // standard error to a pipe: neither is a regular file, so the limit leaves them alone.
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        const int devNull = ::open("/dev/null", O_RDWR);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
            devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(devNull, 1) < 0 ||
            ::dup2(errPipe[1], 2) < 0)
            ::_exit(127);
        ::execv(ECHORIFT_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    LimitedRun result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(errPipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        result.err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(errPipe[0]);
    int waitStatus = 0;
    while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return result;
}

struct DiskFullCase {
    const char* name;
    rlim_t limit;
    const char* err;
    std::set<std::string> files;
};

void PrintTo(const DiskFullCase& value, std::ostream* out) {
    *out << value.name;
}

class DiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, EndsWithThePhaseMessageAndKeepsFinishedOutputs) {
    TempDir dir;
    const fs::path pack = dir / "pack.fpk";
    const fs::path out = dir / "out";
    fs::create_directory(out);
    const std::vector<unsigned char> small = riffData(1000, 1);
    PackBuilder builder;
    builder.add("small.wav", small);
    builder.add("big.wav", riffData(70008, 2));
    builder.add("after.wav", riffData(100, 3));
    builder.writeTo(pack);

    const LimitedRun result =
        runWithFileSizeLimit({"extract", pack.string(), "-o", out.string()}, GetParam().limit);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, std::string(GetParam().err) + "\n");
    EXPECT_EQ(fileNamesIn(out), GetParam().files) << "no temporary, no partial output";
    if (GetParam().files.count("small.wav") != 0) {
        EXPECT_EQ(readFileBytes(out / "small.wav"), expectedOutput(small));
    }
    EXPECT_EQ(readFileBytes(pack), builder.bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, DiskFull,
    ::testing::Values(
        DiskFullCase{"NoRoomForThePrefix", 4, "書き込み先ファイルがオープンできません。", {}},
        DiskFullCase{"FullInTheSecondEntry", 20000, "ファイルアクセスエラーです。", {"small.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace echorift::test
