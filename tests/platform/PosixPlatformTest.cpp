// The POSIX side of the platform layer against the real system.
#include "FileSystem.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace echorift {
namespace {

namespace fs = std::filesystem;

TEST(PosixFileSystem, OnlyRegularFilesOpenForReadingAndNothingWaits) {
    test::TempDir dir;
    std::ofstream(dir / "pack.fpk", std::ios::binary) << "pack bytes";
    fs::create_symlink(dir / "pack.fpk", dir / "link.fpk");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.fpk").c_str(), 0600), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.fpk").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(socketFd, 1), 0);

    const struct {
        fs::path path;
        bool opens;
    } cases[]{
        {dir / "pack.fpk", true},
        {dir / "link.fpk", true}, // a link to a regular file is that
                                  // file
        {dir / "fifo.fpk", false},
        {dir / "socket.fpk", false},
        {"/dev/zero", false},
        {dir / "folder", false},
        {dir / "none.fpk", false},
    };
    for (const auto& [path, opens] : cases) {
        SCOPED_TRACE(path.string());
        auto opening = std::async(std::launch::async,
                                  [&path] { return localFileSystem().openForReading(path); });
        if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // A writer lets the waiting open go on, so that the test can end.
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            opening.wait();
            ::close(writer);
            ADD_FAILURE() << "opening waits";
            continue;
        }
        const std::unique_ptr<InputFile> file = opening.get();
        EXPECT_EQ(file != nullptr, opens);
        if (file && opens) {
            char bytes[4];
            EXPECT_TRUE(file->seek(5) && file->readExact(bytes, 4));
            EXPECT_EQ(std::string(bytes, 4), "byte");
        }
    }
    ::close(socketFd);
}

} // namespace
} // namespace echorift
