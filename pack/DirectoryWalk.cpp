#include "pack/DirectoryWalk.h"

#include <algorithm>

namespace echorift {

std::optional<std::int32_t> DirectoryWalk::start() {
    const std::optional<std::int32_t> entryCount = m_reader.readEntryCount();
    m_entryCount = entryCount.value_or(0);
    m_next = 1;
    return entryCount;
}

DirectoryStep DirectoryWalk::next() {
    DirectoryStep step;
    if (m_next > m_entryCount)
        return step;
    step.index = static_cast<std::int32_t>(m_next);
    const std::optional<PackDirectoryEntry> record = m_reader.readDirectoryEntry(step.index);
    // Nothing follows the end of a walk.
    m_next = std::int64_t{m_entryCount} + 1;
    if (!record) {
        step.kind = DirectoryStep::Kind::Unreadable;
        return step;
    }
    step.record = *record;
    if (record->size <= 0) {
        step.kind = DirectoryStep::Kind::Terminator;
        return step;
    }
    step.kind = DirectoryStep::Kind::Entry;
    m_next = std::int64_t{step.index} + 1;
    return step;
}

EntryData DirectoryWalk::readEntryData(const PackDirectoryEntry& entry) {
    // An entry shorter than its 8-byte prefix cannot be a RIFF file, and is not read.
    if (entry.size < static_cast<std::int32_t>(WaveHeaderPrefixSize))
        return EntryData::NotWav;
    const std::optional<WaveHeaderPrefix> prefix = m_reader.readPrefix(entry);
    if (!prefix)
        return EntryData::Unreadable;
    return prefix->isRiff() ? EntryData::Riff : EntryData::NotWav;
}

std::optional<EntryData> DirectoryWalk::readWholeEntry(const PackDirectoryEntry& entry,
                                                       std::span<unsigned char> room) {
    if (entry.size < static_cast<std::int32_t>(WaveHeaderPrefixSize))
        return EntryData::NotWav;
    const auto size = static_cast<std::size_t>(entry.size);
    if (size > room.size() || !m_reader.readEntryStart(entry, room.first(size)))
        return std::nullopt;
    unsigned char bytes[WaveHeaderPrefixSize];
    std::copy_n(room.begin(), WaveHeaderPrefixSize, bytes);
    return parseWaveHeaderPrefix(bytes).isRiff() ? EntryData::Riff : EntryData::NotWav;
}

} // namespace echorift
