#pragma once

#include "pack/PackFormat.h"
#include "platform/FileSystem.h"

#include <optional>
#include <span>
#include <vector>

namespace echorift {

/// Reads a pack's count, directory records and entry prefixes through an open file.
/// Every read is exact: a read at or past the end of the pack gives nothing.
/// Directory records are read ahead in blocks, so that most of them cost no read of their own.
class PackReader {
public:
    explicit PackReader(InputFile& file) : m_file(file) {}

    /// The entry count at byte 0; records are read ahead no further than it reaches.
    std::optional<std::int32_t> readEntryCount();
    /// Directory record `index` (from 1).
    std::optional<PackDirectoryEntry> readDirectoryEntry(std::int32_t index);
    /// The entry's prefix; afterwards the file stands just behind it.
    std::optional<WaveHeaderPrefix> readPrefix(const PackDirectoryEntry& entry);
    /// The entry's first `bytes.size()` bytes, prefix included, in one read; false when they do
    /// not all lie inside the pack. Afterwards the file stands just behind them.
    bool readEntryStart(const PackDirectoryEntry& entry, std::span<unsigned char> bytes);

private:
    /// Reads the records from `index` on into the block; false when not even one is there.
    bool readBlock(std::int32_t index);

    static constexpr std::int64_t BlockRecords = 256;

    InputFile& m_file;
    std::int32_t m_entryCount = 0;
    std::vector<unsigned char> m_block;
    std::int64_t m_blockFirst = 0; ///< Index of the block's first record.
    bool m_readAhead = true;
};

} // namespace echorift
