#pragma once

#include "ui/playback/EntrySound.h"

#include <cstdint>
#include <string>

namespace echorift {

/// Where in an entry's sound playing starts: a frame from 0 to the frame count, which the
/// waveform pane's clicks and keys move.
class PlayPosition {
public:
    explicit PlayPosition(const EntrySound& sound);

    std::int64_t frame() const { return m_frame; }
    std::int64_t frames() const { return m_frames; }
    /// Moves to `frame`, kept within the sound.
    void setFrame(std::int64_t frame);
    /// Moves by whole seconds, back where `seconds` is negative (← and →).
    void moveBySeconds(int seconds);
    /// Moves to the frame under pixel column `x` of a pane `width` columns wide (a click or a
    /// drag; outside the pane, its nearer end).
    void setFromPixel(int x, int width);
    /// The pixel column of a pane `width` columns wide that the play line stands on.
    int pixel(int width) const;
    /// "0:01.25 / 0:03.50": the position and the whole length.
    std::u16string text() const;

private:
    std::int64_t m_frames;
    std::uint32_t m_sampleRate;
    std::int64_t m_frame = 0;
};

/// `sound` from frame `frame` on: the bytes a player takes are the entry's from that frame; none
/// from the last frame's end or beyond.
EntrySound soundFrom(const EntrySound& sound, std::int64_t frame);

/// A time in minutes, seconds and hundredths, cut down to the hundredth: "0:00.02", "1:05.30".
std::u16string centisecondText(std::int64_t frames, std::uint32_t sampleRate);

} // namespace echorift
