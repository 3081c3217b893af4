/*
 * Wraps another file system so that each input it opens and each output it creates runs through a
 * wrapper. That wrapper checks the fault fields of the owning FaultyFileSystem at the moment of
 * each call. Inputs keep their own read position to tell when a read reaches the bad spot. Outputs
 * carry the number of the createOutput call that made them, match it against the short write,
 * close and place faults, and share spaceLeft with every other output. createOutput, identify,
 * listFolder and makeFolder count their calls and fail the one named; the rest pass to the inner
 * file system unchanged.
 */
#include "support/FaultyFileSystem.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace echorift::test {
namespace {

// Forwards reads to the opened file but fails any read whose bytes include unreadableAt. m_onRead
// refers to the owner's onRead, so the owner must outlive the file, and a later change to onRead
// reaches files already open.
class FaultyInputFile final : public InputFile {
public:
    FaultyInputFile(std::unique_ptr<InputFile> inner, std::optional<std::int64_t> unreadableAt,
                    const std::function<void(std::size_t)>& onRead)
        : m_inner(std::move(inner)), m_unreadableAt(unreadableAt), m_onRead(onRead) {}

    bool readExact(void* buffer, std::size_t size) override {
        // Called first, so a test also sees the reads that go on to fail.
        if (m_onRead)
            m_onRead(size);
        const auto end = m_position + static_cast<std::int64_t>(size);
        // With the position at 0, the spot at 10 and a 16-byte read, 10 bytes are read, the
        // position moves to 10 and the call fails. A next read from 10 reads 0 bytes and fails
        // again, so no read gets past the spot.
        if (m_unreadableAt && m_position <= *m_unreadableAt && *m_unreadableAt < end) {
            const auto before = static_cast<std::size_t>(*m_unreadableAt - m_position);
            if (m_inner->readExact(buffer, before))
                m_position += static_cast<std::int64_t>(before);
            // The bad spot's error is reported even when the bytes before it could not be read.
            m_error = std::make_error_code(std::errc::io_error);
            return false;
        }
        if (!m_inner->readExact(buffer, size)) {
            m_error = m_inner->lastError();
            return false;
        }
        // The position moves only after a successful read.
        m_position = end;
        return true;
    }

    bool seek(std::int64_t position) override {
        if (!m_inner->seek(position))
            return false;
        // Updated only when the inner seek succeeds, so the position keeps matching the inner
        // file's.
        m_position = position;
        return true;
    }

    std::optional<std::int64_t> size() override { return m_inner->size(); }
    std::optional<FileIdentity> identity() const override { return m_inner->identity(); }
    std::error_code lastError() const override { return m_error; }

private:
    std::unique_ptr<InputFile> m_inner;
    std::error_code m_error;
    std::optional<std::int64_t> m_unreadableAt;
    const std::function<void(std::size_t)>& m_onRead;
    // 0 matches a freshly opened file.
    std::int64_t m_position = 0;
};

class FaultyOutputFile final : public OutputFile {
public:
    FaultyOutputFile(std::unique_ptr<OutputFile> inner, FaultyFileSystem& owner, int number)
        : m_inner(std::move(inner)), m_owner(owner), m_number(number) {}

    std::size_t write(const void* data, std::size_t size) override {
        // Calls are counted from 1 for each output, and a writePrefixed counts as one call.
        ++m_writes;
        std::size_t allowed = size;
        const auto& shortWrite = m_owner.shortWrite;
        // With shortWrite {2, 3, 4}, the third write to the second created output puts at most 4
        // bytes and fails; a smaller request is written whole but still reported as failed.
        if (shortWrite && shortWrite->file == m_number && shortWrite->call == m_writes) {
            allowed = std::min(allowed, shortWrite->partial);
            m_error = std::make_error_code(std::errc::io_error);
        }
        // The budget is shared by every output: with 100 left, a 150-byte write puts 100 and fails
        // with no space, and every later write puts 0. This error replaces a short write's when
        // both apply.
        if (m_owner.spaceLeft) {
            if (*m_owner.spaceLeft < allowed)
                m_error = std::make_error_code(std::errc::no_space_on_device);
            allowed =
                static_cast<std::size_t>(std::min<std::uint64_t>(allowed, *m_owner.spaceLeft));
            *m_owner.spaceLeft -= allowed;
        }
        const std::size_t written = m_inner->write(data, allowed);
        // A shortfall of the inner file carries the inner file's own reason.
        if (written < allowed)
            m_error = m_inner->lastError();
        return written;
    }

    // Joined in one write, so that a short write set for a call meets prefix and data alike.
    std::size_t writePrefixed(std::span<const unsigned char> prefix,
                              std::span<const unsigned char> data) override {
        std::vector<unsigned char> joined(prefix.begin(), prefix.end());
        joined.insert(joined.end(), data.begin(), data.end());
        return write(joined.data(), joined.size());
    }

    Placement placeNew(const std::filesystem::path& path) override {
        // Checked before failPlace, so a file named by both gets the close fault. The inner
        // discard closes the file and removes its temporary, and m_discarded keeps a later discard
        // from trying again.
        if (m_owner.failClose == m_number) {
            // Closed all the same, never named.
            m_discarded = m_inner->discard();
            m_error = std::make_error_code(std::errc::io_error);
            return Placement::Failed;
        }
        // Nothing reaches the inner file, so its temporary stays and a later discard still removes
        // it.
        if (m_owner.failPlace == m_number) {
            m_error = std::make_error_code(std::errc::io_error);
            return Placement::Failed;
        }
        const Placement placement = m_inner->placeNew(path);
        // Copied on success as well, so lastError speaks of the latest call.
        m_error = m_inner->lastError();
        return placement;
    }

    bool placeOver(const std::filesystem::path& path, const PathFacts& existing) override {
        // Only failPlace is consulted here, not failClose.
        if (m_owner.failPlace == m_number) {
            m_error = std::make_error_code(std::errc::io_error);
            return false;
        }
        const bool placed = m_inner->placeOver(path, existing);
        m_error = m_inner->lastError();
        return placed;
    }

    bool discard() override {
        // Checked first, so it refuses even a file the close fault already discarded.
        if (m_owner.failRemove) {
            m_error = std::make_error_code(std::errc::permission_denied);
            return false;
        }
        return m_discarded || m_inner->discard();
    }

    std::error_code lastError() const override { return m_error; }

private:
    std::unique_ptr<OutputFile> m_inner;
    // A reference, so fault fields changed after creation still apply.
    FaultyFileSystem& m_owner;
    // The value of the creation counter when createOutput made this file.
    int m_number;
    int m_writes = 0;
    bool m_discarded = false;
    std::error_code m_error;
};

} // namespace

Opened<InputFile> FaultyFileSystem::openForReading(const std::filesystem::path& path) {
    Opened<InputFile> opened = m_inner.openForReading(path);
    if (!opened.file)
        return opened;
    // unreadableAt is copied at open, so changing it later affects only files opened after; onRead
    // is passed on by reference.
    return {std::make_unique<FaultyInputFile>(std::move(opened.file), unreadableAt, onRead), {}};
}

Opened<OutputFile> FaultyFileSystem::createOutput(const std::filesystem::path& folder) {
    // The failing call still takes a number, so later outputs keep their call's number: with
    // failCreate 2, the second call fails and the third makes output 3. The default 0 never
    // matches, since the count reaches 1 first.
    if (++m_creates == failCreate)
        return {nullptr, std::make_error_code(std::errc::permission_denied)};
    Opened<OutputFile> created = m_inner.createOutput(folder);
    // An inner failure passes through with its error and still uses up its number.
    if (!created.file)
        return created;
    return {std::make_unique<FaultyOutputFile>(std::move(created.file), *this, m_creates), {}};
}

FileFacts FaultyFileSystem::identify(const std::filesystem::path& path) {
    // The atomic increment gives each call a distinct count, even when calls come from several
    // threads.
    if (++m_identifies == failIdentify)
        return {PathKind::Unknown, std::nullopt, 0, std::make_error_code(std::errc::io_error)};
    return m_inner.identify(path);
}

FolderListing FaultyFileSystem::listFolder(const std::filesystem::path& folder) {
    // The failing call reports no names.
    if (++m_lists == failList)
        return {{}, std::make_error_code(std::errc::permission_denied)};
    return m_inner.listFolder(folder);
}

std::error_code FaultyFileSystem::makeFolder(const std::filesystem::path& folder) {
    // The failing call never reaches the inner file system, so nothing is made.
    if (++m_folderMakes == failMakeFolder)
        return std::make_error_code(std::errc::permission_denied);
    return m_inner.makeFolder(folder);
}

} // namespace echorift::test
