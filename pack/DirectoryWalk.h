#pragma once

#include "pack/PackFormat.h"
#include "pack/PackReader.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <span>

namespace echorift {

/// What an entry's data turned out to be.
enum class EntryData {
    Riff,       ///< It opens with "RIFF"; the pack stands just behind the prefix.
    NotWav,     ///< Another tag, or too short to hold the 8-byte prefix (then nothing is read).
    Unreadable, ///< The prefix lies outside the pack.
};

/// An entry read whole.
struct WholeEntry {
    EntryData data = EntryData::NotWav; ///< Riff or NotWav.
    /// The entry's bytes, prefix included, until the walk reads again; none when it is too short
    /// to hold a prefix.
    std::span<const unsigned char> bytes;
};

/// One step of the walk through the directory.
struct DirectoryStep {
    enum class Kind {
        Entry,      ///< `record` is the entry at `index`.
        End,        ///< Every record that the count promised has been handled.
        Terminator, ///< `record` at `index` has a size of 0 or less and ends the directory.
        Unreadable, ///< The record at `index` lies outside the pack.
    };
    Kind kind = Kind::End;
    std::int32_t index = 0;
    PackDirectoryEntry record;
};

/// Walks a pack's directory in order, as the run and the listing both read it: the count once,
/// then one record after another until the count is reached or a record ends the directory.
class DirectoryWalk {
public:
    explicit DirectoryWalk(InputFile& pack) : m_reader(pack) {}

    /// Reads the entry count; nothing when the pack is too short to hold one.
    std::optional<std::int32_t> start();
    /// The next record; after End, Terminator or Unreadable the walk is over.
    DirectoryStep next();
    /// Reads the entry's prefix to tell whether its data is a RIFF file.
    EntryData readEntryData(const PackDirectoryEntry& entry);
    /// Reads the whole entry of `step`, prefix included, where it is no longer than `limit` and
    /// lies inside the pack; nothing otherwise, and then `readEntryData` tells. Entries that
    /// follow on in the pack are read ahead with it.
    std::optional<WholeEntry> readWholeEntry(const DirectoryStep& step, std::size_t limit);

private:
    PackReader m_reader;
    std::int32_t m_entryCount = 0;
    // 64 bits, so that the last index of a count of 2^31 - 1 does not overflow.
    std::int64_t m_next = 1;
};

} // namespace echorift
