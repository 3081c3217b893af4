#pragma once

#include "pack/PackFormat.h"
#include "platform/FileSystem.h"

#include <optional>
#include <span>
#include <vector>

namespace echorift {

/// Reads a pack's count, directory records and entry prefixes through an open file.
/// Every read is exact: a read at or past the end of the pack gives nothing.
/// Directory records are read ahead in blocks, and small entries' data in pieces, so that most of
/// them cost no read of their own.
class PackReader {
public:
    explicit PackReader(InputFile& file) : m_file(file) {}

    /// The entry count at byte 0; records are read ahead no further than it reaches.
    std::optional<std::int32_t> readEntryCount();
    /// Directory record `index` (from 1).
    std::optional<PackDirectoryEntry> readDirectoryEntry(std::int32_t index);
    /// The entry's prefix; afterwards the file stands just behind it.
    std::optional<WaveHeaderPrefix> readPrefix(const PackDirectoryEntry& entry);
    /// The whole of entry `index`, prefix included; nothing when it is longer than `limit` or
    /// does not lie inside the pack. The read that takes it in also takes in the data of the
    /// records behind it, as long as each begins within what is taken in and ends within `limit`
    /// bytes of the entry's start: in a pack laid out in order, most small entries then cost no
    /// read of their own. The bytes last until the next call.
    std::optional<std::span<const unsigned char>>
    readWholeEntry(std::int32_t index, const PackDirectoryEntry& entry, std::size_t limit);

private:
    /// Reads the records from `index` on into the block; false when not even one is there.
    bool readBlock(std::int32_t index);
    /// Record `index`, which the block holds.
    PackDirectoryEntry recordInBlock(std::int64_t index) const;
    /// Where the data that one read from `entry` on takes in ends.
    std::int64_t readAheadEnd(std::int32_t index, const PackDirectoryEntry& entry,
                              std::size_t limit) const;
    /// Reads the pack from `start` to `end` into the data; false, and no data, when it cannot.
    bool readData(std::int64_t start, std::int64_t end);

    static constexpr std::int64_t BlockRecords = 256;

    InputFile& m_file;
    std::int32_t m_entryCount = 0;
    std::vector<unsigned char> m_block;
    std::int64_t m_blockFirst = 0; ///< Index of the block's first record.
    bool m_readAhead = true;
    std::vector<unsigned char> m_data;
    std::int64_t m_dataStart = 0; ///< Position in the pack of the data's first byte.
};

} // namespace echorift
