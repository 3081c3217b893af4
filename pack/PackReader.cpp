#include "PackReader.h"

namespace echorift {

std::optional<std::int32_t> PackReader::readEntryCount() {
    unsigned char bytes[EntryCountSize];
    if (!m_file.seek(0) || !m_file.readExact(bytes, sizeof bytes))
        return std::nullopt;
    return readInt32LittleEndian(bytes);
}

std::optional<PackDirectoryEntry> PackReader::readDirectoryEntry(std::int32_t index) {
    unsigned char bytes[DirectoryRecordSize];
    if (index < 1 || !m_file.seek(directoryRecordPosition(index)) ||
        !m_file.readExact(bytes, sizeof bytes))
        return std::nullopt;
    return parseDirectoryEntry(bytes);
}

std::optional<WaveHeaderPrefix> PackReader::readPrefix(const PackDirectoryEntry& entry) {
    unsigned char bytes[WaveHeaderPrefixSize];
    if (!m_file.seek(entry.offset) || !m_file.readExact(bytes, sizeof bytes))
        return std::nullopt;
    return parseWaveHeaderPrefix(bytes);
}

} // namespace echorift
