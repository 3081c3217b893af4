/*
 * Writes an output through a POSIX descriptor and puts it under its final name. putAll drives
 * every write-like call, retrying on EINTR and recording the error when a call fails or puts
 * nothing. On Linux, copyFrom moves a PosixInputFile's bytes through that input's splice pipe and
 * falls back to the buffered copy otherwise. placeNew and placeOver close the file, then link,
 * swap or rename it into place. m_abilities remembers which calls the system refused, so later
 * calls go straight to the plain ones.
 */
#include "platform/PosixOutputFile.h"
#include "platform/PosixCalls.h"
#include "platform/PosixInputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace echorift::posix {
namespace {

/// True unless nothing at all lies at `path`.
bool isTaken(const char* path) {
    // lstat, so a symbolic link counts as taken even when it points nowhere; any failure other
    // than ENOENT also counts as taken.
    struct stat facts {};
    return ::lstat(path, &facts) == 0 || errno != ENOENT;
}

} // namespace

// `put` gets the bytes already done and how many remain: with size 10, a first call that puts 6 is
// followed by put(6, 4). The count returned is short only when a call failed, and m_error then
// tells why.
template <typename Put> std::int64_t PosixOutputFile::putAll(std::int64_t size, Put put) {
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t went = put(done, static_cast<std::size_t>(size - done));
        if (went < 0 && errno == EINTR)
            continue;
        if (went <= 0) {
            // A call that puts nothing has a full disk behind it.
            m_error =
                went < 0 ? lastSystemError() : std::make_error_code(std::errc::no_space_on_device);
            break;
        }
        done += went;
    }
    return done;
}

std::size_t PosixOutputFile::write(const void* data, std::size_t size) {
    const auto* in = static_cast<const char*>(data);
    return static_cast<std::size_t>(
        putAll(static_cast<std::int64_t>(size), [&](std::int64_t done, std::size_t left) {
            return ::write(m_fd, in + done, left);
        }));
}

std::size_t PosixOutputFile::writePrefixed(std::span<const unsigned char> prefix,
                                           std::span<const unsigned char> data) {
    const auto total = static_cast<std::int64_t>(prefix.size() + data.size());
    // After a partial write, `done` is split across the two spans: prefix 4, data 10 and done 6
    // give prefixSkip 4, so only data from its byte 2 is sent. An empty part is left out, so count
    // may be 1.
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

CopyResult PosixOutputFile::copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer) {
    // Only a PosixInputFile exposes a descriptor and position to splice from; any other input, or
    // an output that found such copying unsupported, takes the buffered copy.
    auto* input = dynamic_cast<PosixInputFile*>(&source);
    if (!m_abilities.fileToFileCopy || input == nullptr)
        return OutputFile::copyFrom(source, size, buffer);
#ifdef __linux__
    // From the pack's pages through its pipe into the output's, never through the buffer.
    SplicePipe* pipe = input->splicePipe();
    if (pipe == nullptr)
        return OutputFile::copyFrom(source, size, buffer);
    for (std::int64_t done = 0; done < size;) {
        // splice moves the offset it is given, so it gets a copy; the input's own position moves
        // only by what reached the output.
        off64_t from = input->position();
        // No more than the pipe holds, so each drain below empties it: with a 1 MiB pipe, 2.5 MiB
        // go as 1, 1 and 0.5 MiB.
        const auto want = static_cast<std::size_t>(std::min(size - done, pipe->capacity()));
        const ssize_t got =
            ::splice(input->descriptor(), &from, pipe->writeEnd(), nullptr, want, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Nothing entered the pipe this round, so the buffered copy starts exactly where splicing
        // stopped.
        if (got < 0 && isUnsupported(errno)) {
            m_abilities.fileToFileCopy = false;
            return OutputFile::copyFrom(source, size - done, buffer);
        }
        // The end of the pack or its failure: reading through the buffer tells which.
        if (got <= 0)
            return OutputFile::copyFrom(source, size - done, buffer);
        // The offset is unused here: the pipe's read end keeps its own place.
        const std::int64_t drained = putAll(got, [&](std::int64_t, std::size_t left) {
            return ::splice(pipe->readEnd(), nullptr, m_fd, nullptr, left, 0);
        });
        input->advance(drained);
        done += drained;
        // Bytes left in the pipe come from an offset already counted past the input's position, so
        // the pipe is dropped with them and the fallback rereads from the position. Only an
        // unsupported-call error goes on through the buffer; a real failure, such as a full disk,
        // ends the copy.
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

// Without a temporary name the open file is linked straight to `path`, which reports EEXIST rather
// than replace; if closing then fails, the new name is removed again so no file that may be
// incomplete stays under it.
Placement PosixOutputFile::placeNew(const std::filesystem::path& path) {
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

bool PosixOutputFile::placeOver(const std::filesystem::path& path, const PathFacts& existing) {
    m_recent.namesTaken = true;
    if (existing.kind == PathKind::ReadOnlyFile) {
        m_error = refusalError(Refusal::ReadOnly);
        return false;
    }
    // An output with no name first takes a temporary one in its folder, since a rename needs a
    // name to move.
    if (m_temporary.empty() && !nameTemporary())
        return noteFailure();
    if (!closeFile())
        return false;
#ifdef __linux__
    if (m_abilities.renameFlags) {
        // The old file leaves the name in the same step as the new one takes it; the old one is
        // then deleted under the temporary name. A plain rename over a file would also make the
        // file system write the new data out first.
        if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) ==
            0) {
            ::unlink(m_temporary.c_str());
            m_temporary.clear();
            return true;
        }
        // Other failures, such as the old file having left `path` since it was inspected, are
        // reported; an unsupported exchange falls back to rename.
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

// The close result does not matter here; an output never given a name leaves nothing to remove.
bool PosixOutputFile::discard() {
    closeFile();
    if (m_temporary.empty())
        return true;
    if (::unlink(m_temporary.c_str()) != 0)
        return noteFailure();
    m_temporary.clear();
    return true;
}

bool PosixOutputFile::noteFailure() {
    m_error = lastSystemError();
    return false;
}

Placement PosixOutputFile::failed() {
    noteFailure();
    return Placement::Failed;
}

bool PosixOutputFile::closeFile() {
    if (m_fd < 0)
        return true;
    // m_fd is cleared first, so a later close, such as the one in discard after a failed placing,
    // never closes the number twice.
    const int fd = m_fd;
    m_fd = -1;
    // noteFailure records errno and yields false.
    return ::close(fd) == 0 || noteFailure();
}

bool PosixOutputFile::link(const std::filesystem::path& path) {
    // Straight from the open file where the system lets this process, else through the file's
    // entry under /proc.
#ifdef AT_EMPTY_PATH
    if (m_abilities.linkOpenFiles) {
        if (::linkat(m_fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        // Only ENOENT and EPERM lead on to /proc; any other errno is left for the caller, which
        // reads EEXIST from it.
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

bool PosixOutputFile::nameTemporary() {
    // link is the test of each name, so the name returned is one this file now holds.
    std::optional<std::filesystem::path> named = takeTemporaryName(
        m_folder, [this](const std::filesystem::path& path) { return link(path); });
    if (!named)
        return false;
    m_temporary = std::move(*named);
    return true;
}

// Tries a no-replace rename, then a link with the temporary removed after it, then a check
// followed by a plain rename; each method the system refuses is switched off in m_abilities.
Placement PosixOutputFile::renameNew(const std::filesystem::path& path) {
#ifdef __linux__
    if (m_abilities.renameFlags) {
        if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
            0)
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

Placement PosixOutputFile::placed() {
    m_recent.namesTaken = false;
    // With the temporary name cleared, a later discard has nothing to delete.
    m_temporary.clear();
    return Placement::Placed;
}

} // namespace echorift::posix
