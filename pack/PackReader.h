#pragma once

#include "FileSystem.h"
#include "PackFormat.h"

#include <optional>

namespace echorift {

/// Reads a pack's count, directory records and entry prefixes through an open file.
/// Every read is exact: a read at or past the end of the pack gives nothing.
class PackReader {
public:
    explicit PackReader(InputFile& file) : m_file(file) {}

    /// The entry count at byte 0.
    std::optional<std::int32_t> readEntryCount();
    /// Directory record `index` (from 1).
    std::optional<PackDirectoryEntry> readDirectoryEntry(std::int32_t index);
    /// The entry's prefix; afterwards the file stands just behind it.
    std::optional<WaveHeaderPrefix> readPrefix(const PackDirectoryEntry& entry);

private:
    InputFile& m_file;
};

} // namespace echorift
