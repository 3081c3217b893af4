/*
 * Streams one entry's data chunk from its pack in whole frames, moving a read position from the
 * chunk's start towards its end. A failed open leaves no file, and every read then returns 0.
 */
#include "ui/playback/EntrySoundReader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace echorift {

EntrySoundReader::EntrySoundReader(const EntrySound& sound, FileSystem& fileSystem)
    : m_position(sound.dataStart), m_end(sound.dataStart + sound.dataBytes),
      m_frameBytes(std::max<std::size_t>(1, std::size_t{sound.channels} *
                                                ((sound.bitsPerSample + 7u) / 8u))) {
    Opened<InputFile> opened = fileSystem.openForReading(std::filesystem::path(sound.packPath));
    m_pack = std::move(opened.file);
    m_openError = opened.error;
}

std::size_t EntrySoundReader::read(void* buffer, std::size_t size) {
    if (!m_pack)
        return 0;
    const auto left = static_cast<std::size_t>(std::max<std::int64_t>(0, remaining()));
    // Rounded down to whole frames: with 4-byte frames, a 10-byte request reads 8.
    const std::size_t wanted = std::min(size, left) / m_frameBytes * m_frameBytes;
    if (wanted == 0 || !m_pack->seek(m_position) || !m_pack->readExact(buffer, wanted)) {
        // A read that comes to nothing, fails to seek or falls short jumps to the end, so
        // remaining becomes 0 and the sound ends there.
        m_position = m_end;
        return 0;
    }
    m_position += static_cast<std::int64_t>(wanted);
    return wanted;
}

} // namespace echorift
