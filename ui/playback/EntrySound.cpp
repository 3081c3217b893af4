/*
 * Decides whether a contents row's sound can be played, starts it on a sound output, and tracks
 * which entry plays. playableSound filters the row's wave header, and playEntry turns the outcome
 * into the message to show. Playback keeps the playing index, which is cleared on stop and,
 * through the handler it installs on the output, when the sound ends.
 */
#include "ui/playback/EntrySound.h"

#include "ui/text/WindowTexts.h"

namespace echorift {

std::optional<EntrySound> playableSound(std::u16string_view packPath, const ContentsRow& row) {
    const WaveInfo& wave = row.wave;
    // A missing header field, no channels, more than MostPlayableChannels, or a rate of 0 rules
    // the sound out before its format is looked at.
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

std::u16string playEntry(std::u16string_view packPath, const ContentsRow& row,
                         SoundOutput& output) {
    const std::optional<EntrySound> sound = playableSound(packPath, row);
    if (!sound)
        return std::u16string(texts::CannotPlayMessage);
    if (output.play(*sound))
        return {};
    std::u16string message(texts::PlaybackFailedMessage);
    const std::u16string reason = output.failureReason();
    if (!reason.empty())
        message.append(u"\n(").append(reason).append(u")");
    return message;
}

Playback::Playback(SoundOutput& output, std::function<void()> ended)
    : m_output(output), m_ended(std::move(ended)) {
    // The handler captures this; the destructor clears it first, so the output never calls into a
    // destroyed Playback.
    m_output.setEndedHandler([this] {
        m_playing.reset();
        if (m_ended)
            m_ended();
    });
}

Playback::~Playback() {
    m_output.setEndedHandler({});
    m_output.stop();
}

std::u16string Playback::play(std::u16string_view packPath, const ContentsRow& row) {
    // Cleared before starting, so a failed start leaves no entry counted as playing.
    m_playing.reset();
    std::u16string failure = playEntry(packPath, row, m_output);
    if (failure.empty())
        m_playing = row.index;
    return failure;
}

void Playback::stop() {
    m_output.stop();
    m_playing.reset();
}

std::u16string nameCellText(const ContentsRow& row, std::optional<std::int32_t> playingEntry) {
    // An empty optional never equals an index, so with nothing playing the plain name is shown.
    if (playingEntry != row.index)
        return row.name;
    return std::u16string(texts::PlayingMark) + row.name;
}

} // namespace echorift
