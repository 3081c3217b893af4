#include "platform/FileSystem.h"
#include "platform/TemporaryName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace echorift {
namespace {

std::error_code lastSystemError() {
    return {errno, std::generic_category()};
}

FileIdentity identityOf(const struct stat& facts) {
    return {static_cast<std::uint64_t>(facts.st_dev), static_cast<std::uint64_t>(facts.st_ino)};
}

#ifdef __linux__
/// A pipe between a pack and its outputs. Pages spliced into it are the pack's own, lent rather
/// than copied, so a copy through it touches the data once, as copy_file_range does; being larger
/// than the pipe copy_file_range uses inside, it moves a large entry in a sixteenth of the calls.
class SplicePipe {
public:
    SplicePipe() = default;
    ~SplicePipe() { close(); }
    SplicePipe(const SplicePipe&) = delete;
    SplicePipe& operator=(const SplicePipe&) = delete;

    bool isOpen() const { return m_ends[0] >= 0; }
    void open() {
        // Non-blocking, so that a mistake in what it is asked to hold fails instead of waiting
        // for a reader that is this very thread.
        if (::pipe2(m_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            m_ends[0] = m_ends[1] = -1;
            return;
        }
        // Where the system refuses a larger pipe, the one it gave still works.
        ::fcntl(m_ends[1], F_SETPIPE_SZ, static_cast<int>(PreferredCapacity));
        const int capacity = ::fcntl(m_ends[1], F_GETPIPE_SZ);
        if (capacity <= 0) {
            close();
            return;
        }
        m_capacity = capacity;
    }
    void close() {
        for (int& end : m_ends) {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    }
    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }
    std::int64_t capacity() const { return m_capacity; }

private:
    // The most an unprivileged process may ask for by default.
    static constexpr std::int64_t PreferredCapacity = std::int64_t{1} << 20;
    int m_ends[2] = {-1, -1};
    std::int64_t m_capacity = 0;
};
#endif

// Positions are kept here and applied by pread, so a seek costs no system call.
class PosixInputFile final : public InputFile {
public:
    PosixInputFile(int fd, FileIdentity identity) : m_fd(fd), m_identity(identity) {}
    ~PosixInputFile() override { ::close(m_fd); }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    bool readExact(void* buffer, std::size_t size) override {
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            const ssize_t got = ::pread(m_fd, out, size, static_cast<off_t>(m_position));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // Nothing read is the end of the file, which is no system's failure.
                m_error = got < 0 ? lastSystemError() : std::error_code();
                return false;
            }
            out += got;
            size -= static_cast<std::size_t>(got);
            m_position += got;
        }
        return true;
    }

    bool seek(std::int64_t position) override {
        // A position before the start comes from a damaged pack, not from the system.
        if (position < 0) {
            m_error.clear();
            return false;
        }
        m_position = position;
        return true;
    }

    std::optional<std::int64_t> size() override {
        struct stat facts {};
        if (::fstat(m_fd, &facts) != 0) {
            m_error = lastSystemError();
            return std::nullopt;
        }
        return static_cast<std::int64_t>(facts.st_size);
    }
    std::optional<FileIdentity> identity() const override { return m_identity; }
    std::error_code lastError() const override { return m_error; }

    int descriptor() const { return m_fd; }
    std::int64_t position() const { return m_position; }
    void advance(std::int64_t count) { m_position += count; }
#ifdef __linux__
    /// The pipe that carries this file's pages to outputs; null where none can be made.
    SplicePipe* splicePipe() {
        if (!m_pipe.isOpen())
            m_pipe.open();
        return m_pipe.isOpen() ? &m_pipe : nullptr;
    }
    /// Closes the pipe with whatever it still holds; the next copy makes a new one.
    void dropSplicePipe() {
        m_pipe.close();
    }
#endif

private:
    int m_fd;
    FileIdentity m_identity;
    std::int64_t m_position = 0;
    std::error_code m_error;
#ifdef __linux__
    SplicePipe m_pipe;
#endif
};

/// Which of the quicker calls the machine has; each is dropped for good once it is refused as
/// unknown or unsupported, and the run goes on with the plain call. Shared by the runs of a batch,
/// each on a thread of its own.
struct Abilities {
    std::atomic<bool> namelessFiles = false;
    std::atomic<bool> linkOpenFiles = false;
    std::atomic<bool> renameFlags = false;
    std::atomic<bool> hardLinks = false;
    std::atomic<bool> fileToFileCopy = false;
    /// The last output took the place of a file already there. Names come in runs: while they
    /// are taken, each output starts under a temporary name of its own, since it needs one to
    /// take another file's place, and naming a file without a name would cost one call more.
    std::atomic<bool> namesTaken = false;
};

bool isUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP ||
           error == EXDEV || error == EPERM;
}

/// True unless nothing at all lies at `path`.
bool isTaken(const char* path) {
    struct stat facts {};
    return ::lstat(path, &facts) == 0 || errno != ENOENT;
}

// Names are taken with calls that never replace what lies there: a link that succeeds proves the
// name was free, and a taken name is only ever swapped whole with the complete file.
class PosixOutputFile final : public OutputFile {
public:
    /// `temporary` is empty for a file without a name.
    PosixOutputFile(int fd, std::filesystem::path folder, std::filesystem::path temporary,
                    Abilities& abilities)
        : m_fd(fd), m_folder(std::move(folder)), m_temporary(std::move(temporary)),
          m_abilities(abilities) {}
    ~PosixOutputFile() override { closeFile(); }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    std::size_t write(const void* data, std::size_t size) override {
        const auto* in = static_cast<const char*>(data);
        return static_cast<std::size_t>(
            putAll(static_cast<std::int64_t>(size), [&](std::int64_t done, std::size_t left) {
                return ::write(m_fd, in + done, left);
            }));
    }

    std::size_t writePrefixed(std::span<const unsigned char> prefix,
                              std::span<const unsigned char> data) override {
        const auto total = static_cast<std::int64_t>(prefix.size() + data.size());
        return static_cast<std::size_t>(putAll(total, [&](std::int64_t done, std::size_t) {
            // Whatever of the two is still to go, gathered in one call.
            const auto skip = static_cast<std::size_t>(done);
            const std::size_t prefixSkip = std::min(skip, prefix.size());
            const std::span<const unsigned char> parts[] = {prefix.subspan(prefixSkip),
                                                            data.subspan(skip - prefixSkip)};
            iovec pieces[2];
            int count = 0;
            for (const std::span<const unsigned char> part : parts)
                if (!part.empty())
                    pieces[count++] = {const_cast<unsigned char*>(part.data()), part.size()};
            return ::writev(m_fd, pieces, count);
        }));
    }

    CopyResult copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer) override {
        auto* input = dynamic_cast<PosixInputFile*>(&source);
        if (!m_abilities.fileToFileCopy || input == nullptr)
            return OutputFile::copyFrom(source, size, buffer);
#ifdef __linux__
        // From the pack's pages through its pipe into the output's, never through the buffer.
        SplicePipe* pipe = input->splicePipe();
        if (pipe == nullptr)
            return OutputFile::copyFrom(source, size, buffer);
        for (std::int64_t done = 0; done < size;) {
            off64_t from = input->position();
            const auto want = static_cast<std::size_t>(std::min(size - done, pipe->capacity()));
            const ssize_t got =
                ::splice(input->descriptor(), &from, pipe->writeEnd(), nullptr, want, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && isUnsupported(errno)) {
                m_abilities.fileToFileCopy = false;
                return OutputFile::copyFrom(source, size - done, buffer);
            }
            // The end of the pack or its failure: reading through the buffer tells which.
            if (got <= 0)
                return OutputFile::copyFrom(source, size - done, buffer);
            const std::int64_t drained = putAll(got, [&](std::int64_t, std::size_t left) {
                return ::splice(pipe->readEnd(), nullptr, m_fd, nullptr, left, 0);
            });
            input->advance(drained);
            done += drained;
            if (drained < got) {
                input->dropSplicePipe();
                if (!isUnsupported(m_error.value()))
                    return CopyResult::DestinationFailed;
                m_error.clear();
                m_abilities.fileToFileCopy = false;
                return OutputFile::copyFrom(source, size - done, buffer);
            }
        }
        return CopyResult::Copied;
#else
        return OutputFile::copyFrom(source, size, buffer);
#endif
    }

    Placement placeNew(const std::filesystem::path& path) override {
        if (m_temporary.empty()) {
            if (!link(path))
                return errno == EEXIST ? Placement::NameTaken : failed();
            if (!closeFile()) {
                ::unlink(path.c_str());
                return Placement::Failed;
            }
            return Placement::Placed;
        }
        if (!closeFile())
            return Placement::Failed;
        return renameNew(path);
    }

    bool placeOver(const std::filesystem::path& path, const PathFacts& existing) override {
        m_abilities.namesTaken = true;
        if (existing.kind == PathKind::ReadOnlyFile) {
            m_error = refusalError(Refusal::ReadOnly);
            return false;
        }
        if (m_temporary.empty() && !nameTemporary())
            return noteFailure();
        if (!closeFile())
            return false;
#ifdef __linux__
        if (m_abilities.renameFlags) {
            // The old file leaves the name in the same step as the new one takes it; the old one
            // is then deleted under the temporary name. A plain rename over a file would also
            // make the file system write the new data out first.
            if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, path.c_str(),
                            RENAME_EXCHANGE) == 0) {
                ::unlink(m_temporary.c_str());
                m_temporary.clear();
                return true;
            }
            if (!isUnsupported(errno))
                return noteFailure();
            m_abilities.renameFlags = false;
        }
#endif
        if (std::rename(m_temporary.c_str(), path.c_str()) != 0)
            return noteFailure();
        m_temporary.clear();
        return true;
    }

    bool discard() override {
        closeFile();
        if (m_temporary.empty())
            return true;
        if (::unlink(m_temporary.c_str()) != 0)
            return noteFailure();
        m_temporary.clear();
        return true;
    }

    std::error_code lastError() const override {
        return m_error;
    }

private:
    /// Calls `put(done, left)` until `size` bytes went into the file; returns how many went before
    /// a failure, whose reason it keeps.
    template <typename Put> std::int64_t putAll(std::int64_t size, Put put) {
        std::int64_t done = 0;
        while (done < size) {
            const ssize_t went = put(done, static_cast<std::size_t>(size - done));
            if (went < 0 && errno == EINTR)
                continue;
            if (went <= 0) {
                // A call that puts nothing has a full disk behind it.
                m_error = went < 0 ? lastSystemError()
                                   : std::make_error_code(std::errc::no_space_on_device);
                break;
            }
            done += went;
        }
        return done;
    }

    /// Keeps errno as the reason; always false.
    bool noteFailure() {
        m_error = lastSystemError();
        return false;
    }

    Placement failed() {
        noteFailure();
        return Placement::Failed;
    }

    /// A close that fails may have lost data the disk had no room for.
    bool closeFile() {
        if (m_fd < 0)
            return true;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || noteFailure();
    }

    /// Gives the file without a name the name `path`; errno tells why not. Straight from the open
    /// file where the system lets this process, else through the file's entry under /proc.
    bool link(const std::filesystem::path& path) {
#ifdef AT_EMPTY_PATH
        if (m_abilities.linkOpenFiles) {
            if (::linkat(m_fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
                return true;
            if (errno != ENOENT && errno != EPERM)
                return false;
        }
#endif
        const std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        // The open file could not be linked directly, but through /proc it could.
        m_abilities.linkOpenFiles = false;
        return true;
    }

    /// Gives a file without a name a fresh temporary one.
    bool nameTemporary() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path path = m_folder / temporaryName(attempt > 0);
            if (link(path)) {
                m_temporary = std::move(path);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    /// Renames the closed temporary to `path` unless something lies there.
    Placement renameNew(const std::filesystem::path& path) {
#ifdef __linux__
        if (m_abilities.renameFlags) {
            if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, path.c_str(),
                            RENAME_NOREPLACE) == 0)
                return placed();
            if (errno == EEXIST)
                return Placement::NameTaken;
            if (!isUnsupported(errno))
                return failed();
            m_abilities.renameFlags = false;
        }
#endif
        if (m_abilities.hardLinks) {
            if (::link(m_temporary.c_str(), path.c_str()) == 0) {
                ::unlink(m_temporary.c_str());
                return placed();
            }
            if (errno == EEXIST)
                return Placement::NameTaken;
            if (!isUnsupported(errno))
                return failed();
            m_abilities.hardLinks = false;
        }
        if (isTaken(path.c_str()))
            return Placement::NameTaken;
        return std::rename(m_temporary.c_str(), path.c_str()) == 0 ? placed() : failed();
    }

    Placement placed() {
        m_abilities.namesTaken = false;
        m_temporary.clear();
        return Placement::Placed;
    }

    int m_fd;
    std::filesystem::path m_folder;
    std::filesystem::path m_temporary;
    Abilities& m_abilities;
    std::error_code m_error;
};

class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(bool quickest) {
#ifdef __linux__
        if (quickest) {
            // A file without a name is given one directly or, failing that, through /proc.
            m_abilities.namelessFiles = ::access("/proc/self/fd", X_OK) == 0;
            m_abilities.linkOpenFiles = true;
            m_abilities.renameFlags = true;
            m_abilities.fileToFileCopy = true;
        }
#endif
        m_abilities.hardLinks = quickest;
    }

    Opened<InputFile> openForReading(const std::filesystem::path& path) override {
        // Without O_NONBLOCK a FIFO would wait here for a writer. A regular file ignores the
        // flag; it is cleared all the same once the file is known to be one.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return {nullptr, lastSystemError()};
        struct stat facts {};
        std::error_code error;
        if (::fstat(fd, &facts) != 0) {
            error = lastSystemError();
        } else if (!S_ISREG(facts.st_mode)) {
            error = refusalError(S_ISDIR(facts.st_mode) ? Refusal::IsFolder : Refusal::NotAFile);
        } else if (const int flags = ::fcntl(fd, F_GETFL);
                   flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = lastSystemError();
        }
        if (error) {
            ::close(fd);
            return {nullptr, error};
        }
        return {std::make_unique<PosixInputFile>(fd, identityOf(facts)), {}};
    }

    Opened<OutputFile> createOutput(const std::filesystem::path& folder) override {
#ifdef O_TMPFILE
        if (m_abilities.namelessFiles && !m_abilities.namesTaken) {
            // Never seen by anyone until it is linked to its name; gone with the process.
            const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0)
                return {std::make_unique<PosixOutputFile>(fd, folder, std::filesystem::path(),
                                                          m_abilities),
                        {}};
            if (!isUnsupported(errno) && errno != EISDIR)
                return {nullptr, lastSystemError()};
            m_abilities.namelessFiles = false;
        }
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path path = folder / temporaryName(attempt > 0);
            const int fd =
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0)
                return {std::make_unique<PosixOutputFile>(fd, folder, std::move(path), m_abilities),
                        {}};
            if (errno != EEXIST)
                break;
        }
        return {nullptr, lastSystemError()};
    }

    PathFacts inspect(const std::filesystem::path& path) override {
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return {PathKind::Missing, std::nullopt, {}};
            return {PathKind::Unknown, std::nullopt, lastSystemError()};
        }
        if (S_ISLNK(facts.st_mode)) {
            // Only a link needs a second look, at what it points to.
            struct stat target {};
            if (::stat(path.c_str(), &target) != 0)
                return {PathKind::Link, std::nullopt, {}};
            return {PathKind::Link, identityOf(target), {}};
        }
        if (S_ISDIR(facts.st_mode))
            return {PathKind::Directory, std::nullopt, {}};
        if (!S_ISREG(facts.st_mode))
            return {PathKind::Other, std::nullopt, {}};
        // The owner's write bit stands for the read-only attribute, also for root.
        return {(facts.st_mode & S_IWUSR) != 0 ? PathKind::RegularFile : PathKind::ReadOnlyFile,
                identityOf(facts),
                {}};
    }

private:
    Abilities m_abilities;
};

} // namespace

std::error_code refusalError(Refusal refusal) {
    switch (refusal) {
    case Refusal::ReadOnly:
        return std::make_error_code(std::errc::permission_denied);
    case Refusal::IsFolder:
        return std::make_error_code(std::errc::is_a_directory);
    case Refusal::NotAFile:
        return std::make_error_code(std::errc::not_supported);
    case Refusal::InUse:
        return std::make_error_code(std::errc::device_or_resource_busy);
    case Refusal::BadName:
        break;
    }
    return std::make_error_code(std::errc::invalid_argument);
}

FileSystem& localFileSystem() {
    static PosixFileSystem fileSystem(true);
    return fileSystem;
}

FileSystem& basicLocalFileSystem() {
    static PosixFileSystem fileSystem(false);
    return fileSystem;
}

} // namespace echorift
