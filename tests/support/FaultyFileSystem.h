#pragma once

#include "FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace echorift::test {

/// Another file system (the real one by default) that fails on demand, so that the run can be
/// seen meeting a full disk, a short write, an unreadable pack or a failing close, rename or
/// delete while real files are made. Calls are counted from 1, output files by the
/// createTemporary call that made them; 0 means "never".
class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = localFileSystem()) : m_inner(inner) {}

    /// Bytes the disk still takes, over every output file: a write beyond it puts what fits,
    /// then fails, and so does every later write.
    std::optional<std::uint64_t> spaceLeft;
    /// A bad spot in every file opened for reading: a read that covers this position delivers
    /// the bytes before it, then fails.
    std::optional<std::int64_t> unreadableAt;
    /// Which createTemporary call fails.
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
    /// Which replace call fails, leaving both paths as they were.
    int failReplace = 0;
    /// Every remove fails, leaving the file in place.
    bool failRemove = false;

    /// Called before every read from a pack with the read's size, so that a test can act while
    /// a given piece is in hand.
    std::function<void(std::size_t)> onRead;

    /// Every temporary file created, in order.
    std::vector<std::filesystem::path> created;

    std::unique_ptr<InputFile> openForReading(const std::filesystem::path& path) override;
    CreatedFile createTemporary(const std::filesystem::path& folder) override;
    PathKind inspect(const std::filesystem::path& path) override { return m_inner.inspect(path); }
    bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) override {
        return m_inner.isSameFile(a, b);
    }
    bool replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool remove(const std::filesystem::path& path) override;

private:
    FileSystem& m_inner;
    int m_creates = 0;
    int m_replaces = 0;
};

} // namespace echorift::test
