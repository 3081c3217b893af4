#include "platform/PosixInputFile.h"
#include "platform/PosixCalls.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace echorift::posix {

#ifdef __linux__
void SplicePipe::open() {
    // Non-blocking, so that a mistake in what it is asked to hold fails instead of waiting for a
    // reader that is this very thread.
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

void SplicePipe::close() {
    for (int& end : m_ends) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}
#endif

PosixInputFile::~PosixInputFile() {
    ::close(m_fd);
}

bool PosixInputFile::readExact(void* buffer, std::size_t size) {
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

bool PosixInputFile::seek(std::int64_t position) {
    // A position before the start comes from a damaged pack, not from the system.
    if (position < 0) {
        m_error.clear();
        return false;
    }
    m_position = position;
    return true;
}

std::optional<std::int64_t> PosixInputFile::size() {
    struct stat facts {};
    if (::fstat(m_fd, &facts) != 0) {
        m_error = lastSystemError();
        return std::nullopt;
    }
    return static_cast<std::int64_t>(facts.st_size);
}

} // namespace echorift::posix
