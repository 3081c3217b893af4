#pragma once

#include "platform/FileSystem.h"
#include "ui/playback/EntrySound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>

namespace echorift {

/// Reads one entry's sound from its pack piece by piece, so that playing never holds more of it
/// than the player asks for at a time.
class EntrySoundReader {
public:
    explicit EntrySoundReader(const EntrySound& sound, FileSystem& fileSystem = localFileSystem());

    /// False when the pack (or the replacement file the sound is played from) could not be
    /// opened.
    bool isOpen() const { return m_pack != nullptr; }
    /// The system's reason the file could not be opened; empty when it was, or gave none.
    const std::error_code& openError() const { return m_openError; }
    /// Reads up to `size` bytes of sound, whole sample frames only; 0 at the end of the sound or
    /// when the pack cannot be read (a pack cut short ends the sound there). `size` must hold at
    /// least one frame, or nothing is read.
    std::size_t read(void* buffer, std::size_t size);
    /// Bytes of sound not read yet.
    std::int64_t remaining() const { return m_end - m_position; }

private:
    std::unique_ptr<InputFile> m_pack;
    std::error_code m_openError;
    std::int64_t m_position;
    std::int64_t m_end;
    std::size_t m_frameBytes;
};

} // namespace echorift
