/*
 * Decides whether an entry's wave can be played and, if so, gives the pack byte range and sample
 * format a SoundOutput streams; playEntry turns that decision and the output's answer into the
 * window's message.
 */
#include "ui/EntrySound.h"

#include "ui/WindowTexts.h"

namespace echorift {

std::optional<EntrySound> playableSound(std::u16string_view packPath, const ContentsRow& row) {
    const WaveInfo& wave = row.wave;
    // A header field that was not read, zero channels or rate, or more channels than
    // MostPlayableChannels rejects the entry before its format is looked at.
    if (!row.riff || !wave.formatTag || !wave.dataBytes || !wave.bitsPerSample ||
        wave.channels == 0 || wave.channels > MostPlayableChannels || wave.sampleRate == 0)
        return std::nullopt;
    const std::uint16_t bits = *wave.bitsPerSample;
    const bool pcm =
        *wave.formatTag == WavePcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = *wave.formatTag == WaveIeeeFloat && bits == 32;
    if (!pcm && !floating)
        return std::nullopt;
    return EntrySound{std::u16string(packPath),
                      wave.dataStart,
                      *wave.dataBytes,
                      floating,
                      wave.channels,
                      wave.sampleRate,
                      bits};
}

std::u16string_view playEntry(std::u16string_view packPath, const ContentsRow& row,
                              SoundOutput& output) {
    const std::optional<EntrySound> sound = playableSound(packPath, row);
    if (!sound)
        return texts::CannotPlayMessage;
    // An empty view means playback started, so a caller shows a message only for a non-empty one.
    return output.play(*sound) ? std::u16string_view() : texts::PlaybackFailedMessage;
}

} // namespace echorift
