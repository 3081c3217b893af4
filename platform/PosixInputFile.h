#pragma once

// The POSIX file layer's file open for reading.
#include "platform/FileSystem.h"

#include <cstdint>

namespace echorift::posix {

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
    void open();
    void close();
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
    /// Takes `fd`, open for reading, and closes it in the end.
    PosixInputFile(int fd, FileIdentity identity) : m_fd(fd), m_identity(identity) {}
    ~PosixInputFile() override;
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    bool readExact(void* buffer, std::size_t size) override;
    bool seek(std::int64_t position) override;
    std::optional<std::int64_t> size() override;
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

} // namespace echorift::posix
