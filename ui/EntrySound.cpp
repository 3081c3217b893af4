#include "ui/EntrySound.h"

#include "ui/WindowTexts.h"

namespace echorift {

std::optional<EntrySound> playableSound(std::u16string_view packPath, const ContentsRow& row) {
    const WaveInfo& wave = row.wave;
    if (!row.riff || !wave.formatTag || !wave.dataBytes || wave.channels == 0 ||
        wave.sampleRate == 0)
        return std::nullopt;
    const bool pcm =
        *wave.formatTag == WavePcm && (wave.bitsPerSample == 8 || wave.bitsPerSample == 16 ||
                                       wave.bitsPerSample == 24 || wave.bitsPerSample == 32);
    const bool floating = *wave.formatTag == WaveIeeeFloat && wave.bitsPerSample == 32;
    if (!pcm && !floating)
        return std::nullopt;
    return EntrySound{
        std::u16string(packPath), wave.dataStart,    *wave.dataBytes, floating, wave.channels,
        wave.sampleRate,          wave.bitsPerSample};
}

std::u16string_view playEntry(std::u16string_view packPath, const ContentsRow& row,
                              SoundOutput& output) {
    const std::optional<EntrySound> sound = playableSound(packPath, row);
    if (!sound)
        return texts::CannotPlayMessage;
    return output.play(*sound) ? std::u16string_view() : texts::PlaybackFailedMessage;
}

} // namespace echorift
