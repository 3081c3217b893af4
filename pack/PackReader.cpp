#include "pack/PackReader.h"

#include <algorithm>
#include <cstring>

namespace echorift {

std::optional<std::int32_t> PackReader::readEntryCount() {
    unsigned char bytes[EntryCountSize];
    if (!m_file.seek(0) || !m_file.readExact(bytes, sizeof bytes))
        return std::nullopt;
    m_entryCount = readInt32LittleEndian(bytes);
    return m_entryCount;
}

std::optional<PackDirectoryEntry> PackReader::readDirectoryEntry(std::int32_t index) {
    if (index < 1)
        return std::nullopt;
    const auto held = static_cast<std::int64_t>(m_block.size() / DirectoryRecordSize);
    if ((index < m_blockFirst || index >= m_blockFirst + held) && !readBlock(index))
        return std::nullopt;
    unsigned char bytes[DirectoryRecordSize];
    std::memcpy(bytes,
                m_block.data() +
                    static_cast<std::size_t>(index - m_blockFirst) * DirectoryRecordSize,
                sizeof bytes);
    return parseDirectoryEntry(bytes);
}

bool PackReader::readBlock(std::int32_t index) {
    std::int64_t records =
        m_readAhead
            ? std::clamp<std::int64_t>(std::int64_t{m_entryCount} - index + 1, 1, BlockRecords)
            : 1;
    m_blockFirst = index;
    for (;;) {
        m_block.resize(static_cast<std::size_t>(records) * DirectoryRecordSize);
        if (m_file.seek(directoryRecordPosition(index)) &&
            m_file.readExact(m_block.data(), m_block.size()))
            return true;
        m_block.clear();
        if (records == 1)
            return false;
        // The pack ends inside the block: from here on record by record, so that every
        // record before the end is still used.
        m_readAhead = false;
        records = 1;
    }
}

std::optional<WaveHeaderPrefix> PackReader::readPrefix(const PackDirectoryEntry& entry) {
    unsigned char bytes[WaveHeaderPrefixSize];
    if (!m_file.seek(entry.offset) || !m_file.readExact(bytes, sizeof bytes))
        return std::nullopt;
    return parseWaveHeaderPrefix(bytes);
}

bool PackReader::readEntryStart(const PackDirectoryEntry& entry, std::span<unsigned char> bytes) {
    return m_file.seek(entry.offset) && m_file.readExact(bytes.data(), bytes.size());
}

} // namespace echorift
