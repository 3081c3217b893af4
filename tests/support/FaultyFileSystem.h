#pragma once

#include "platform/FileSystem.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace echorift::test {

/// Another file system (the real one by default) that fails on demand, so that the run can be
/// seen meeting a full disk, a short write, an unreadable pack or a failing close, rename or
/// delete while real files are made. Calls are counted from 1, output files by the
/// createOutput call that made them; 0 means "never". Outputs are copied through memory, so
/// that every piece passes the faults.
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = localFileSystem()) : m_inner(inner) {}

    /// Bytes the disk still takes, over every output file: a write beyond it puts what fits,
    /// then fails, and so does every later write.
    std::optional<std::uint64_t> spaceLeft;
    /// A bad spot in every file opened for reading: a read that covers this position delivers
    /// the bytes before it, then fails.
    std::optional<std::int64_t> unreadableAt;
    /// Which createOutput call fails.
    int failCreate = 0;
    /// One short write: output file `file`'s write call `call` puts `partial` bytes and fails.
    struct ShortWrite {
        int file = 0;
        int call = 0;
        std::size_t partial = 0;
    };
    std::optional<ShortWrite> shortWrite;
    /// Which output file's close reports failure (the file is closed all the same).
    int failClose = 0;
    /// Which output file cannot be put in place: naming it fails, whether the name is free or
    /// taken, and leaves both the file and the name as they were.
    int failPlace = 0;
    /// Every output that is discarded keeps its temporary name, if it has one.
    bool failRemove = false;
    /// Which listFolder call fails, telling no name.
    int failList = 0;
    /// Which makeFolder call fails, making nothing.
    int failMakeFolder = 0;
    /// Which identify call fails, telling nothing (Unknown).
    int failIdentify = 0;

    /// Called before every read from a pack with the read's size, so that a test can act while
    /// a given piece is in hand.
    std::function<void(std::size_t)> onRead;

    /// Each fault gives the reason a disk would: no space for a full disk, an I/O error for a
    /// bad spot, a short write, a failing close or rename or a look that fails, access denied for
    /// a refused create or delete, a folder that cannot be read or made.
    Opened<InputFile> openForReading(const std::filesystem::path& path) override;
    Opened<OutputFile> createOutput(const std::filesystem::path& folder) override;
    PathFacts inspect(const std::filesystem::path& path) override { return m_inner.inspect(path); }
    FileFacts identify(const std::filesystem::path& path) override;
    FolderListing listFolder(const std::filesystem::path& folder) override;
    std::error_code makeFolder(const std::filesystem::path& folder) override;
    std::error_code removeEmptyFolder(const std::filesystem::path& folder) override {
        return m_inner.removeEmptyFolder(folder);
    }
    std::filesystem::path followLinks(const std::filesystem::path& path) override {
        return m_inner.followLinks(path);
    }

private:
    FileSystem& m_inner;
    int m_creates = 0;
    // Counted apart from the outputs: the batch looks and makes folders on threads of its own.
    std::atomic<int> m_lists = 0;
    std::atomic<int> m_folderMakes = 0;
    std::atomic<int> m_identifies = 0;
};

} // namespace echorift::test
