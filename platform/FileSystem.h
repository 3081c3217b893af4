#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

namespace echorift {

/// Which file a path or an open file is: two equal identities are one and the same file.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// A file open for reading, with a current position counted from 0.
class InputFile {
public:
    virtual ~InputFile() = default;
    /// The file's identity, taken when it was opened; none where the system does not tell.
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
    /// Reads exactly `size` bytes at the current position; false on a failed or short read.
    virtual bool readExact(void* buffer, std::size_t size) = 0;
    /// Moves the current position; false for a negative or unreachable position.
    virtual bool seek(std::int64_t position) = 0;
    /// The file's length in bytes now; nothing when it cannot be told. May move the current
    /// position. By default found by reading single bytes, which any file can do.
    virtual std::optional<std::int64_t> size();
    /// The system's reason for the last call that failed; empty when none did, or when it failed
    /// for no reason of the system's (a read past the end, a position before the start).
    virtual std::error_code lastError() const { return {}; }
};

/// What lies at exactly one path, the last link not followed.
enum class PathKind { Missing, RegularFile, ReadOnlyFile, Directory, Link, Other, Unknown };

/// What one look at a path tells.
struct PathFacts {
    PathKind kind = PathKind::Unknown;
    /// For a file or a link, the identity of the file it names, links followed; none when that
    /// is no file or cannot be told.
    std::optional<FileIdentity> identity;
    /// Why the kind is Unknown.
    std::error_code error;
};

/// What came of giving a finished output its name.
enum class Placement {
    Placed,    ///< The file bears the name now.
    NameTaken, ///< Something lies at that name already; the file is as it was.
    Failed,    ///< The file could not be finished or named.
};

/// What came of copying a piece of a pack into an output.
enum class CopyResult {
    Copied,
    SourceFailed,      ///< The pack could not be read, or ended first.
    DestinationFailed, ///< The output could not take the bytes.
};

/// A new output file, written to its end. Until it is placed it bears no name that anyone could
/// take for an output: either no name at all, or a temporary one.
class OutputFile {
public:
    /// Closes the file if still open. An unplaced file without a name vanishes; a temporary name
    /// stays unless `discard` removed it.
    virtual ~OutputFile() = default;
    /// Writes `size` bytes; returns how many of them were written before a failure.
    virtual std::size_t write(const void* data, std::size_t size) = 0;
    /// Writes `prefix`, then `data`: in one call where the system takes both at once. Returns how
    /// many bytes of the two were written before a failure.
    virtual std::size_t writePrefixed(std::span<const unsigned char> prefix,
                                      std::span<const unsigned char> data);
    /// Appends the next `size` bytes of `source`, whose position moves past them, and tells which
    /// side failed, if one did. `buffer` is room to copy through, a piece at a time, where the
    /// platform cannot copy from file to file.
    virtual CopyResult copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer);
    /// Closes the complete file and gives it the name `path`, unless something lies there.
    virtual Placement placeNew(const std::filesystem::path& path) = 0;
    /// Closes the complete file and puts it at `path` in place of the file or link there, in one
    /// step; false leaves both as they were. `existing` is what `inspect` told of `path` just
    /// before: a read-only file stays, as Windows keeps it.
    virtual bool placeOver(const std::filesystem::path& path, const PathFacts& existing) = 0;
    /// Closes an unplaced file and removes its temporary name; false when a name stays.
    virtual bool discard() = 0;
    /// The system's reason for the last write, placing or discard that failed; empty when none
    /// did.
    virtual std::error_code lastError() const { return {}; }
};

/// A file the system opened, or its reason for opening none.
template <typename File> struct Opened {
    std::unique_ptr<File> file;
    std::error_code error; ///< Set when there is no file.
};

/// Everything the extraction does to the disk; abstract so tests can fake it and make it fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// Opens an existing regular file for reading.
    virtual Opened<InputFile> openForReading(const std::filesystem::path& path) = 0;
    /// Creates a new, empty output file in `folder`.
    virtual Opened<OutputFile> createOutput(const std::filesystem::path& folder) = 0;
    /// Tells what lies at `path` without following a final link, and which file it names.
    virtual PathFacts inspect(const std::filesystem::path& path) = 0;
};

/// What the program itself refuses to do to a file, though the system might.
enum class Refusal {
    ReadOnly, ///< Replace a read-only file.
    IsFolder, ///< Read or replace a folder as a file.
    NotAFile, ///< Read or replace a device, a pipe or a file the system keeps.
    InUse,    ///< Replace the pack being read.
    BadName,  ///< Name a file as the system does not allow.
};

/// The system's own code for `refusal`, so that its reason reads as the system's would.
std::error_code refusalError(Refusal refusal);

/// The machine's own file system, with the quickest calls it offers.
FileSystem& localFileSystem();

/// The machine's own file system through the calls every system has: each output under a
/// temporary name of its own, renamed into place. Where the quicker calls are missing,
/// `localFileSystem` falls back to these.
FileSystem& basicLocalFileSystem();

} // namespace echorift
