/*
 * Reads a pack through one InputFile, caching two windows of it: a block of consecutive directory
 * records and a stretch of entry data. readEntryCount sets how far blocks may read ahead; without
 * it the count stays 0 and every block holds one record. readDirectoryEntry refills the block only
 * for a record outside it, and readWholeEntry refills the data only for an entry outside it,
 * widening the read through the block's following records. A failed read empties its buffer so
 * that nothing in it counts as held.
 */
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
    return recordInBlock(index);
}

PackDirectoryEntry PackReader::recordInBlock(std::int64_t index) const {
    unsigned char bytes[DirectoryRecordSize];
    std::memcpy(bytes,
                m_block.data() +
                    static_cast<std::size_t>(index - m_blockFirst) * DirectoryRecordSize,
                sizeof bytes);
    return parseDirectoryEntry(bytes);
}

bool PackReader::readBlock(std::int32_t index) {
    // Reads up to the last record the count names, at most BlockRecords: with a count of 300,
    // index 257 reads 44 records and index 1 reads 256; an index past the count still reads one.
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
        // Clearing the block makes `held` zero, so no record of a failed read is later taken from
        // it.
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

std::optional<std::span<const unsigned char>>
PackReader::readWholeEntry(std::int32_t index, const PackDirectoryEntry& entry, std::size_t limit) {
    // Entries of no data, or of more than `limit` bytes, give nothing.
    if (entry.size <= 0 || static_cast<std::size_t>(entry.size) > limit)
        return std::nullopt;
    const std::int64_t end = std::int64_t{entry.offset} + entry.size;
    const bool held = entry.offset >= m_dataStart &&
                      end <= m_dataStart + static_cast<std::int64_t>(m_data.size());
    if (!held) {
        // Only the entry itself must be read; the widened read is tried first and, failing that,
        // the entry alone.
        const std::int64_t aheadEnd = readAheadEnd(index, entry, limit);
        // Where the data behind cannot be read, the entry alone may still be.
        if (!readData(entry.offset, aheadEnd) && (aheadEnd == end || !readData(entry.offset, end)))
            return std::nullopt;
    }
    return std::span<const unsigned char>(m_data).subspan(
        static_cast<std::size_t>(entry.offset - m_dataStart), static_cast<std::size_t>(entry.size));
}

std::int64_t PackReader::readAheadEnd(std::int32_t index, const PackDirectoryEntry& entry,
                                      std::size_t limit) const {
    const std::int64_t start = entry.offset;
    const std::int64_t furthest = start + static_cast<std::int64_t>(limit);
    std::int64_t end = start + entry.size;
    const auto held = static_cast<std::int64_t>(m_block.size() / DirectoryRecordSize);
    // Only records in the current block are looked at. The walk stops at the first with no data,
    // one starting before the entry or past what is taken in so far, or one ending more than
    // `limit` bytes after the entry's start. With an entry at 1000 of 200 bytes and a limit of
    // 4096, a record at 1200 of 300 bytes stretches the end to 1500, and one at 5000 stops the
    // walk.
    for (std::int64_t next = std::int64_t{index} + 1;
         next >= m_blockFirst && next < m_blockFirst + held; ++next) {
        const PackDirectoryEntry record = recordInBlock(next);
        const std::int64_t recordEnd = std::int64_t{record.offset} + record.size;
        if (record.size <= 0 || record.offset < start || record.offset > end ||
            recordEnd > furthest)
            break;
        end = std::max(end, recordEnd);
    }
    return end;
}

bool PackReader::readData(std::int64_t start, std::int64_t end) {
    m_data.resize(static_cast<std::size_t>(end - start));
    m_dataStart = start;
    if (m_file.seek(start) && m_file.readExact(m_data.data(), m_data.size()))
        return true;
    // With the data empty, the held test in readWholeEntry fails for any entry of positive size.
    m_data.clear();
    return false;
}

} // namespace echorift
