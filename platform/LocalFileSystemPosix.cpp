#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace echorift {
namespace {

// Positions are kept here and applied by pread, so a seek costs no system call.
class PosixInputFile final : public InputFile {
public:
    explicit PosixInputFile(int fd) : m_fd(fd) {}
    ~PosixInputFile() override { ::close(m_fd); }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    bool readExact(void* buffer, std::size_t size) override {
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            const ssize_t got = ::pread(m_fd, out, size, static_cast<off_t>(m_position));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            size -= static_cast<std::size_t>(got);
            m_position += got;
        }
        return true;
    }

    bool seek(std::int64_t position) override {
        if (position < 0)
            return false;
        m_position = position;
        return true;
    }

private:
    int m_fd;
    std::int64_t m_position = 0;
};

class PosixOutputFile final : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : m_fd(fd) {}
    ~PosixOutputFile() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    bool write(const void* data, std::size_t size) override {
        const auto* in = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t put = ::write(m_fd, in, size);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            in += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    bool close() override {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string temporaryName() {
    static std::mt19937_64 generator{std::random_device{}()};
    char text[40];
    std::snprintf(text, sizeof text, ".echorift-%016llx.tmp",
                  static_cast<unsigned long long>(generator()));
    return text;
}

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<InputFile> openForReading(const std::filesystem::path& path) override {
        // Without O_NONBLOCK a FIFO would wait here for a writer. A regular file ignores the
        // flag; it is cleared all the same once the file is known to be one.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat facts {};
        const int flags = ::fcntl(fd, F_GETFL);
        if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || flags < 0 ||
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixInputFile>(fd);
    }

    CreatedFile createTemporary(const std::filesystem::path& folder) override {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path path = folder / temporaryName();
            const int fd =
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0)
                return {std::make_unique<PosixOutputFile>(fd), std::move(path)};
            if (errno != EEXIST)
                break;
        }
        return {};
    }

    PathKind inspect(const std::filesystem::path& path) override {
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0)
            return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
        if (S_ISLNK(facts.st_mode))
            return PathKind::Link;
        if (S_ISDIR(facts.st_mode))
            return PathKind::Directory;
        if (!S_ISREG(facts.st_mode))
            return PathKind::Other;
        // The owner's write bit stands for the read-only attribute, also for root.
        return (facts.st_mode & S_IWUSR) != 0 ? PathKind::RegularFile : PathKind::ReadOnlyFile;
    }

    bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) override {
        std::error_code error;
        return std::filesystem::equivalent(a, b, error) && !error;
    }

    bool replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    bool remove(const std::filesystem::path& path) override { return ::unlink(path.c_str()) == 0; }
};

} // namespace

FileSystem& localFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace echorift
