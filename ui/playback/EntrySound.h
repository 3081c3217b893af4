#pragma once

#include "ui/contents/PackContents.h"

#include <cstdint>
#include <functional>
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
/// will not start (with the system's reason where it gave one), or an empty one.
std::u16string playEntry(std::u16string_view packPath, const ContentsRow& row, SoundOutput& output);

/// Plays one entry's sound at a time. Every front end has its own; tests record instead.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Starts playing `sound` in place of whatever plays; false when it cannot start.
    virtual bool play(const EntrySound& sound) = 0;
    /// Stops what plays; nothing when nothing does.
    virtual void stop() = 0;
    /// Why the last start failed, in the system's words; empty where it gave no reason.
    virtual std::u16string failureReason() const { return {}; }
    /// `ended` is called whenever a sound has played to its end, never after a stop; an empty
    /// one takes the last one away.
    void setEndedHandler(std::function<void()> ended) { m_ended = std::move(ended); }

protected:
    /// Tells the handler that the sound has played to its end.
    void soundEnded() const {
        if (m_ended)
            m_ended();
    }

private:
    std::function<void()> m_ended;
};

/// The contents window's player: one entry at a time on a sound output, and which one plays
/// until it ends or is stopped.
class Playback {
public:
    /// `ended` is called, after the entry stopped counting as playing, when its sound ends.
    Playback(SoundOutput& output, std::function<void()> ended);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    /// Plays `row`'s sound in place of what plays; the message to show, or an empty one.
    std::u16string play(std::u16string_view packPath, const ContentsRow& row);
    void stop();
    /// The index of the entry playing, if one is.
    std::optional<std::int32_t> playingEntry() const { return m_playing; }

private:
    SoundOutput& m_output;
    std::function<void()> m_ended;
    std::optional<std::int32_t> m_playing;
};

/// The text of a row's name cell: marked while the entry plays.
std::u16string nameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry);

} // namespace echorift
