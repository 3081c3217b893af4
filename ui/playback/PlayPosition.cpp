/*
 * Keeps where playing starts as a frame index within an entry's sound. The frame count comes from
 * the chunk's bytes and frame size, and the position converts to and from seconds, pane pixel
 * columns and text. soundFrom cuts an EntrySound to begin at a frame, and centisecondText formats
 * frames as minutes, seconds and hundredths.
 */
#include "ui/playback/PlayPosition.h"

#include <algorithm>
#include <cstdio>

namespace echorift {
namespace {

std::int64_t frameBytes(const EntrySound& sound) {
    return std::int64_t{sound.channels} * ((sound.bitsPerSample + 7) / 8);
}

} // namespace

PlayPosition::PlayPosition(const EntrySound& sound)
    : m_frames(frameBytes(sound) > 0 ? sound.dataBytes / frameBytes(sound) : 0),
      m_sampleRate(sound.sampleRate) {}

void PlayPosition::setFrame(std::int64_t frame) {
    m_frame = std::clamp<std::int64_t>(frame, 0, m_frames);
}

void PlayPosition::moveBySeconds(int seconds) {
    setFrame(m_frame + std::int64_t{seconds} * m_sampleRate);
}

void PlayPosition::setFromPixel(int x, int width) {
    if (width <= 0)
        return;
    // x is held inside the pane first, so a drag to or past the right edge lands on the end frame,
    // m_frames.
    setFrame(std::int64_t{std::clamp(x, 0, width)} * m_frames / width);
}

int PlayPosition::pixel(int width) const {
    if (m_frames == 0 || width <= 0)
        return 0;
    // The end frame would map to column width itself; it is held to the last column, width - 1.
    return static_cast<int>(std::min<std::int64_t>(m_frame * width / m_frames, width - 1));
}

std::u16string PlayPosition::text() const {
    return centisecondText(m_frame, m_sampleRate) + u" / " +
           centisecondText(m_frames, m_sampleRate);
}

EntrySound soundFrom(const EntrySound& sound, std::int64_t frame) {
    const std::int64_t bytes = frameBytes(sound);
    if (bytes <= 0)
        return sound;
    const std::int64_t skipped =
        std::clamp<std::int64_t>(frame, 0, sound.dataBytes / bytes) * bytes;
    EntrySound from = sound;
    from.dataStart += skipped;
    // What is left is cut to whole frames, dropping a trailing partial frame.
    from.dataBytes = skipped < sound.dataBytes ? (sound.dataBytes - skipped) / bytes * bytes : 0;
    return from;
}

std::u16string centisecondText(std::int64_t frames, std::uint32_t sampleRate) {
    // Cut down to hundredths: 110250 frames at 44100 Hz are 250 hundredths, "0:02.50".
    const std::int64_t hundredths = sampleRate > 0 ? frames * 100 / sampleRate : 0;
    char text[32];
    std::snprintf(
        text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
        static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace echorift
