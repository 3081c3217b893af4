#pragma once

#include "ui/PackContents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace echorift {

/// The sound of one entry, as a player streams it from the pack: the data chunk's bytes in the
/// pack and how to play them.
struct EntrySound {
    std::u16string packPath;
    std::int64_t dataStart = 0;
    std::int64_t dataBytes = 0;
    bool floatingPoint = false; ///< IEEE float samples; otherwise integer PCM.
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
};

/// The most channels a player takes: a frame of them fits the 16-bit block align of every
/// sound output, and the sound servers take no more.
constexpr std::uint16_t MostPlayableChannels = 32;

/// The entry's sound when its format can be played (PCM of 8, 16, 24 or 32 bits, or IEEE float
/// of 32 bits, with 1 to MostPlayableChannels channels and a rate); nothing otherwise.
std::optional<EntrySound> playableSound(std::u16string_view packPath, const ContentsRow& row);

class SoundOutput;

/// Starts playing `row`'s sound on `output`; the message to show when it cannot be played or
/// will not start, or an empty one.
std::u16string_view playEntry(std::u16string_view packPath, const ContentsRow& row,
                              SoundOutput& output);

/// Plays one entry's sound at a time. Every front end has its own; tests record instead.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Starts playing `sound` in place of whatever plays; false when it cannot start.
    virtual bool play(const EntrySound& sound) = 0;
    /// Stops what plays; nothing when nothing does.
    virtual void stop() = 0;
};

} // namespace echorift
