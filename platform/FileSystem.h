#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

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

/// What a path names, its links followed, and which file that is.
struct FileFacts {
    /// Missing, RegularFile (read-only or not), Directory, Other or Unknown; never Link.
    PathKind kind = PathKind::Unknown;
    /// Which file it is, for whatever is there: two paths with one identity name one file.
    std::optional<FileIdentity> identity;
    /// A regular file's length in bytes; 0 for anything else.
    std::int64_t size = 0;
    /// The system's reason when nothing is there (Missing) or it cannot tell (Unknown).
    std::error_code error;
};

/// What a name in a folder is, as a walk through folders needs to know it.
enum class EntryKind {
    Folder, ///< A folder itself. A link to a folder is Other: a walk that followed it could loop.
    File,   ///< A regular file, or a link to one.
    Other,  ///< Anything else: a device, a pipe, a link to a folder or to nothing.
};

/// One name in a folder.
struct FolderEntry {
    std::filesystem::path name; ///< The name alone, without the folder's path.
    EntryKind kind = EntryKind::Other;
};

/// What a folder holds, in no particular order, or the system's reason for telling nothing.
struct FolderListing {
    std::vector<FolderEntry> entries;
    std::error_code error; ///< Set when the folder could not be read; there are no entries then.
};

/// What makeFolders did: the folders it made, outermost first, and where it stopped.
struct MadeFolders {
    std::vector<std::filesystem::path> made;
    std::error_code error;              ///< Empty when the folder is there now.
    std::filesystem::path failedFolder; ///< The folder that could not be made.
};

/// A file the system opened, or its reason for opening none.
template <typename File> struct Opened {
    std::unique_ptr<File> file;
    std::error_code error; ///< Set when there is no file.
};

/// The disk, as the core and the window logic use it: abstract so tests can fake it and make it
/// fail. Every failure comes back as a value, with the system's code.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// Opens an existing regular file for reading.
    virtual Opened<InputFile> openForReading(const std::filesystem::path& path) = 0;
    /// Creates a new, empty output file in `folder`.
    virtual Opened<OutputFile> createOutput(const std::filesystem::path& folder) = 0;
    /// Tells what lies at `path` without following a final link, and which file it names.
    virtual PathFacts inspect(const std::filesystem::path& path) = 0;
    /// Tells what `path` names with every link followed, and which file that is.
    virtual FileFacts identify(const std::filesystem::path& path) = 0;
    /// The names in `folder`, "." and ".." left out.
    virtual FolderListing listFolder(const std::filesystem::path& folder) = 0;
    /// Makes the one folder `folder`, in a parent that is there; the system's reason when it
    /// makes none, something at that name already among them.
    virtual std::error_code makeFolder(const std::filesystem::path& folder) = 0;
    /// Removes the folder `folder` if it is empty; the system's reason when it stays.
    virtual std::error_code removeEmptyFolder(const std::filesystem::path& folder) = 0;
    /// The file `path` leads to, every link on the way followed; `path` itself when that cannot
    /// be told, such as when nothing is there.
    virtual std::filesystem::path followLinks(const std::filesystem::path& path) = 0;

    // Built on the calls above, for any file system (FolderMaking.cpp).

    /// Makes `folder` and every missing folder above it, as `mkdir -p` does. A path whose
    /// existing part is a file, or a parent that cannot be written, stops it with the system's
    /// error. A folder that another made meanwhile is there all the same.
    MadeFolders makeFolders(const std::filesystem::path& folder);
    /// Removes the folders of `made` that are still empty, innermost first; keeps the others.
    void removeEmptyFolders(const std::vector<std::filesystem::path>& made);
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
