#pragma once

// The POSIX file layer's output file, and the calls it may use.
#include "platform/FileSystem.h"
#include "platform/TemporaryName.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace echorift::posix {

/// Which of the quicker calls the machine has; each is dropped for good once it is refused as
/// unknown or unsupported, and the run goes on with the plain call. Shared by the runs of a batch,
/// each on a thread of its own.
struct Abilities {
    std::atomic<bool> namelessFiles = false;
    std::atomic<bool> linkOpenFiles = false;
    std::atomic<bool> renameFlags = false;
    std::atomic<bool> hardLinks = false;
    std::atomic<bool> fileToFileCopy = false;
};

/// How the outputs of late were placed, shared as `Abilities` is. Names come in runs: while they
/// are taken, each output starts under a temporary name of its own, since it needs one to take
/// another file's place, and naming a file without a name would cost one call more.
struct RecentPlacements {
    /// The last output took the place of a file already there.
    std::atomic<bool> namesTaken = false;
};

/// Has `take(path)` make something at a temporary name in `folder`: this thread's own name first,
/// then fresh ones while the one tried is taken (errno EEXIST). The path that `take` made
/// something at, or nothing, errno telling why.
template <typename Take>
std::optional<std::filesystem::path> takeTemporaryName(const std::filesystem::path& folder,
                                                       Take take) {
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::filesystem::path path =
            folder / (attempt == 0 ? reusedTemporaryName() : freshTemporaryName());
        if (take(path))
            return path;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// Names are taken with calls that never replace what lies there: a link that succeeds proves the
// name was free, and a taken name is only ever swapped whole with the complete file.
class PosixOutputFile final : public OutputFile {
public:
    /// Takes `fd`, open for writing, in `folder`; `temporary` is its name there, or empty for a
    /// file without a name.
    PosixOutputFile(int fd, std::filesystem::path folder, std::filesystem::path temporary,
                    Abilities& abilities, RecentPlacements& recent)
        : m_fd(fd), m_folder(std::move(folder)), m_temporary(std::move(temporary)),
          m_abilities(abilities), m_recent(recent) {}
    ~PosixOutputFile() override { closeFile(); }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    std::size_t write(const void* data, std::size_t size) override;
    std::size_t writePrefixed(std::span<const unsigned char> prefix,
                              std::span<const unsigned char> data) override;
    CopyResult copyFrom(InputFile& source, std::int64_t size, std::span<char> buffer) override;
    Placement placeNew(const std::filesystem::path& path) override;
    bool placeOver(const std::filesystem::path& path, const PathFacts& existing) override;
    bool discard() override;
    std::error_code lastError() const override { return m_error; }

private:
    /// Calls `put(done, left)` until `size` bytes went into the file; returns how many went before
    /// a failure, whose reason it keeps.
    template <typename Put> std::int64_t putAll(std::int64_t size, Put put);
    /// Keeps errno as the reason; always false.
    bool noteFailure();
    Placement failed();
    /// A close that fails may have lost data the disk had no room for.
    bool closeFile();
    /// Gives the file without a name the name `path`; errno tells why not.
    bool link(const std::filesystem::path& path);
    /// Gives a file without a name a temporary one.
    bool nameTemporary();
    /// Renames the closed temporary to `path` unless something lies there.
    Placement renameNew(const std::filesystem::path& path);
    Placement placed();

    int m_fd;
    std::filesystem::path m_folder;
    std::filesystem::path m_temporary;
    Abilities& m_abilities;
    RecentPlacements& m_recent;
    std::error_code m_error;
};

} // namespace echorift::posix
