/*
 * Steps through a pack's directory on top of a PackReader. start reads the entry count and puts
 * the cursor at index 1. Each call to next reads one record and either moves the cursor on or
 * pushes it past the count, so that every later call returns End. The two read methods then judge
 * from an entry's 8-byte prefix whether its data is RIFF.
 */
#include "pack/DirectoryWalk.h"

#include <algorithm>

namespace echorift {

std::optional<std::int32_t> DirectoryWalk::start() {
    const std::optional<std::int32_t> entryCount = m_reader.readEntryCount();
    // A missing count walks as zero, so next returns End at once; a negative count does the same,
    // since index 1 already exceeds it.
    m_entryCount = entryCount.value_or(0);
    m_next = 1;
    return entryCount;
}

DirectoryStep DirectoryWalk::next() {
    DirectoryStep step;
    // This also covers a count of 0 or less, and any call after a step that ended the walk.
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
    // Only an Entry step moves the cursor to the following index, undoing the end set above.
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

std::optional<WholeEntry> DirectoryWalk::readWholeEntry(const DirectoryStep& step,
                                                        std::size_t limit) {
    // An entry too short for a prefix gives an empty span marked NotWav and reads nothing, as
    // readEntryData also does.
    if (step.record.size < static_cast<std::int32_t>(WaveHeaderPrefixSize))
        return WholeEntry{};
    const std::optional<std::span<const unsigned char>> bytes =
        m_reader.readWholeEntry(step.index, step.record, limit);
    if (!bytes)
        return std::nullopt;
    unsigned char prefix[WaveHeaderPrefixSize];
    // The prefix is copied into a fixed array because parseWaveHeaderPrefix takes a reference to
    // exactly 8 bytes.
    std::copy_n(bytes->begin(), WaveHeaderPrefixSize, prefix);
    return WholeEntry{parseWaveHeaderPrefix(prefix).isRiff() ? EntryData::Riff : EntryData::NotWav,
                      *bytes};
}

} // namespace echorift
