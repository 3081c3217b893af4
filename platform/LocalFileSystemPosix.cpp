/*
 * Puts the FileSystem interface on POSIX calls. Reads open plain files only, never folders or
 * devices. Each output is first tried as a nameless O_TMPFILE file on Linux, and otherwise under a
 * temporary name taken with O_EXCL. Each PosixFileSystem holds abilities fixed when it is built
 * and a record of recent placements, and it hands both to every PosixOutputFile it creates. The
 * two process-wide instances differ only in the quickest flag.
 */
#include "platform/FileSystem.h"
#include "platform/PosixCalls.h"
#include "platform/PosixInputFile.h"
#include "platform/PosixOutputFile.h"

#include <cerrno>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace echorift {
namespace {

using posix::identityOf;
using posix::isUnsupported;
using posix::lastSystemError;

/// What `name` in the open folder `folder` is, a link followed only to a file.
EntryKind entryKind(int folder, const dirent& entry) {
    // stat follows the whole link, so only a link that ends at a regular file counts as File. A
    // link to a folder, a dangling link or any other target is Other, so a walk never follows it.
    const auto linkedKind = [&] {
        struct stat target {};
        return ::fstatat(folder, entry.d_name, &target, 0) == 0 && S_ISREG(target.st_mode)
                   ? EntryKind::File
                   : EntryKind::Other;
    };
#ifdef _DIRENT_HAVE_D_TYPE
    // Most file systems tell the kind with the name, sparing a call for each.
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
        return linkedKind();
    // Some file systems give no kind with the name; the lstat-style look below tells it instead.
    case DT_UNKNOWN:
        break;
    // Devices, pipes and sockets.
    default:
        return EntryKind::Other;
    }
#endif
    // AT_SYMLINK_NOFOLLOW shows a link as a link, and linkedKind then decides what it is. A name
    // gone since readdir listed it comes out as Other.
    struct stat facts {};
    if (::fstatat(folder, entry.d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (S_ISDIR(facts.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(facts.st_mode))
        return EntryKind::File;
    return S_ISLNK(facts.st_mode) ? linkedKind() : EntryKind::Other;
}

class PosixFileSystem final : public FileSystem {
public:
    // On Linux, quickest turns on linking open files, rename flags and file-to-file copy. It turns
    // on nameless files only where /proc/self/fd can be searched. On any platform hardLinks
    // follows quickest; the other abilities stay as Abilities starts them.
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
        // The kind comes from the open descriptor and not from the path, so the checks and the
        // identity concern the very file opened.
        if (::fstat(fd, &facts) != 0) {
            error = lastSystemError();
        } else if (!S_ISREG(facts.st_mode)) {
            error = refusalError(S_ISDIR(facts.st_mode) ? Refusal::IsFolder : Refusal::NotAFile);
        } else if (const int flags = ::fcntl(fd, F_GETFL);
                   flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            // Clears O_NONBLOCK, so reads of the regular file behave as ordinary blocking reads.
            error = lastSystemError();
        }
        if (error) {
            ::close(fd);
            return {nullptr, error};
        }
        return {std::make_unique<posix::PosixInputFile>(fd, identityOf(facts)), {}};
    }

    Opened<OutputFile> createOutput(const std::filesystem::path& folder) override {
#ifdef O_TMPFILE
        // Skipped once m_recent.namesTaken is set, or once this instance has found nameless files
        // unsupported.
        if (m_abilities.namelessFiles && !m_recent.namesTaken) {
            // Never seen by anyone until it is linked to its name; gone with the process.
            const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0)
                return {std::make_unique<posix::PosixOutputFile>(
                            fd, folder, std::filesystem::path(), m_abilities, m_recent),
                        {}};
            // Where the file system lacks O_TMPFILE the open fails as unsupported, or with EISDIR
            // on kernels without it. Only those errors turn the ability off for good, so later
            // calls go straight to temporary names; any other error is returned.
            if (!isUnsupported(errno) && errno != EISDIR)
                return {nullptr, lastSystemError()};
            m_abilities.namelessFiles = false;
        }
#endif
        int fd = -1;
        // O_CREAT | O_EXCL with O_NOFOLLOW fails wherever something, a link included, already
        // bears the name. So an output never opens an existing file, and fd is set only by a
        // successful open.
        std::optional<std::filesystem::path> named =
            posix::takeTemporaryName(folder, [&fd](const std::filesystem::path& path) {
                fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            0666);
                return fd >= 0;
            });
        if (!named)
            return {nullptr, lastSystemError()};
        return {std::make_unique<posix::PosixOutputFile>(fd, folder, std::move(*named), m_abilities,
                                                         m_recent),
                {}};
    }

    PathFacts inspect(const std::filesystem::path& path) override {
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0) {
            // ENOTDIR means a part of the path is no folder, so nothing can lie at the path.
            if (errno == ENOENT || errno == ENOTDIR)
                return {PathKind::Missing, std::nullopt, {}};
            return {PathKind::Unknown, std::nullopt, lastSystemError()};
        }
        if (S_ISLNK(facts.st_mode)) {
            // Only a link needs a second look, at what it points to.
            struct stat target {};
            // A dangling link is still a Link, only without an identity.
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

    // stat follows every link, so the answer never shows a Link; only a regular file reports a
    // size.
    FileFacts identify(const std::filesystem::path& path) override {
        struct stat facts {};
        if (::stat(path.c_str(), &facts) != 0) {
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            return {missing ? PathKind::Missing : PathKind::Unknown, std::nullopt, 0,
                    lastSystemError()};
        }
        if (S_ISDIR(facts.st_mode))
            return {PathKind::Directory, identityOf(facts), 0, {}};
        if (!S_ISREG(facts.st_mode))
            return {PathKind::Other, identityOf(facts), 0, {}};
        return {
            PathKind::RegularFile, identityOf(facts), static_cast<std::int64_t>(facts.st_size), {}};
    }

    FolderListing listFolder(const std::filesystem::path& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return {{}, lastSystemError()};
        // From here fdopendir owns fd and closedir releases it. Where fdopendir fails, fd is
        // closed by hand.
        DIR* const names = ::fdopendir(fd);
        if (names == nullptr) {
            const std::error_code error = lastSystemError();
            ::close(fd);
            return {{}, error};
        }
        FolderListing listing;
        for (;;) {
            // readdir returns null both at the end and on failure; only a reset errno tells the
            // two apart.
            errno = 0;
            const dirent* const entry = ::readdir(names);
            if (entry == nullptr) {
                if (errno != 0)
                    listing = {{}, lastSystemError()};
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                listing.entries.push_back({std::filesystem::path(name), entryKind(fd, *entry)});
        }
        ::closedir(names);
        return listing;
    }

    std::error_code makeFolder(const std::filesystem::path& folder) override {
        // Mode 0777 is narrowed by the umask. A name already taken gives EEXIST, which makeFolders
        // checks with identify.
        return ::mkdir(folder.c_str(), 0777) == 0 ? std::error_code() : lastSystemError();
    }

    std::error_code removeEmptyFolder(const std::filesystem::path& folder) override {
        return ::rmdir(folder.c_str()) == 0 ? std::error_code() : lastSystemError();
    }

    std::filesystem::path followLinks(const std::filesystem::path& path) override {
        std::error_code error;
        // canonical also resolves "." and ".." and fails where nothing is there; the path then
        // comes back unchanged.
        std::filesystem::path target = std::filesystem::canonical(path, error);
        return error ? path : target;
    }

private:
    posix::Abilities m_abilities;
    posix::RecentPlacements m_recent;
};

} // namespace

// For example ReadOnly gives EACCES, and InUse gives EBUSY. BadName, and any value outside the
// enum, falls through to EINVAL.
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
    // Built once, on the first call, with every quicker ability this platform has.
    static PosixFileSystem fileSystem(true);
    return fileSystem;
}

FileSystem& basicLocalFileSystem() {
    // Built with quickest false: no hard links, and on Linux no nameless files, so every output
    // goes under a temporary name.
    static PosixFileSystem fileSystem(false);
    return fileSystem;
}

} // namespace echorift
