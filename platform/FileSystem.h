#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace echorift {

/// A file open for reading, with a current position counted from 0.
class InputFile {
public:
    virtual ~InputFile() = default;
    /// Reads exactly `size` bytes at the current position; false on a failed or short read.
    virtual bool readExact(void* buffer, std::size_t size) = 0;
    /// Moves the current position; false for a negative or unreachable position.
    virtual bool seek(std::int64_t position) = 0;
};

/// A file open for writing; everything written goes to its end.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    /// Writes all `size` bytes; false when any of them could not be written.
    virtual bool write(const void* data, std::size_t size) = 0;
    /// Flushes and closes the file; false when that failed. Called at most once.
    virtual bool close() = 0;
};

/// What lies at exactly one path, the last link not followed.
enum class PathKind { Missing, RegularFile, ReadOnlyFile, Directory, Link, Other, Unknown };

/// A new file under a name nobody else used, and that name.
struct CreatedFile {
    std::unique_ptr<OutputFile> file;
    std::filesystem::path path;
};

/// Everything the extraction does to the disk; abstract so tests can fake it and make it fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// Opens an existing file for reading; null when it cannot be opened.
    virtual std::unique_ptr<InputFile> openForReading(const std::filesystem::path& path) = 0;
    /// Creates a new, empty file with a fresh temporary name in `folder`; `file` is null on
    /// failure.
    virtual CreatedFile createTemporary(const std::filesystem::path& folder) = 0;
    /// Tells what lies at `path` without following a final link.
    virtual PathKind inspect(const std::filesystem::path& path) = 0;
    /// True when both paths, links followed, name one and the same existing file.
    virtual bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
    /// Renames `from` to `to`, replacing a file or link at `to` in one step.
    virtual bool replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Deletes a file; false when it could not be deleted.
    virtual bool remove(const std::filesystem::path& path) = 0;
};

/// The machine's own file system.
FileSystem& localFileSystem();

} // namespace echorift
