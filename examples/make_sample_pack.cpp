// Writes the sample pack: three short sine tones with Japanese names and one text entry.
// Integer arithmetic only, so that every platform writes the same bytes.

#include "pack/PackFormat.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t SampleRate = 22050;
constexpr std::int64_t Amplitude = 12000;
// 22050 / 100 = 220 samples of fade-in, and 2205 of fade-out below.
constexpr std::int64_t FadeInSamples = SampleRate / 100;
constexpr std::int64_t FadeOutSamples = SampleRate / 10;

void putUint32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putUint16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void putText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

/// sin(pi/2 * t) for t in [0, 1], both in Q30, by its Taylor series to the 9th power.
std::int64_t quarterSine(std::int64_t t) {
    // The polynomial is evaluated by Horner's rule in t², from the highest power down, each
    // product shifted back to Q30. The final multiply by t makes the series odd.
    const std::int64_t t2 = (t * t) >> 30;
    std::int64_t sum = 172272;
    for (const std::int64_t coefficient : {-5026995LL, 85569306LL, -693598668LL, 1686629713LL})
        sum = coefficient + ((sum * t2) >> 30);
    return (sum * t) >> 30;
}

/// sin(2 pi * phase / 2^32) in Q30.
std::int64_t sine(std::uint32_t phase) {
    // The top two bits of the phase pick the quadrant, and the low 30 bits are the position within
    // it, already in Q30. Quadrants 1 and 3 mirror it as one - fraction.
    const std::int64_t fraction = phase & 0x3FFFFFFF;
    const std::int64_t one = std::int64_t{1} << 30;
    switch (phase >> 30) {
    case 0:
        return quarterSine(fraction);
    case 1:
        return quarterSine(one - fraction);
    case 2:
        return -quarterSine(fraction);
    default:
        return -quarterSine(one - fraction);
    }
}

/// A 16-bit mono PCM WAV file of a sine tone at `centiHertz` / 100 Hz, with short fades.
Bytes sineWave(std::uint32_t centiHertz, std::uint32_t milliseconds) {
    // At 22050 Hz, 1000 ms is 22050 samples and 44100 data bytes. 22050 * 1500 still fits in 32
    // bits.
    const std::uint32_t samples = SampleRate * milliseconds / 1000;
    const std::uint32_t dataSize = samples * 2;
    Bytes wave;
    putText(wave, "RIFF");
    // RIFF size counts everything after this field: the 36 bytes of header left plus the data.
    putUint32(wave, 36 + dataSize);
    putText(wave, "WAVEfmt ");
    putUint32(wave, 16);
    putUint16(wave, 1); // PCM
    putUint16(wave, 1); // mono
    putUint32(wave, SampleRate);
    // Byte rate and then block align, for two bytes per mono sample.
    putUint32(wave, SampleRate * 2);
    putUint16(wave, 2);
    putUint16(wave, 16);
    putText(wave, "data");
    putUint32(wave, dataSize);

    // The phase advances by frequency / SampleRate of a full 2^32 turn each sample. For 52325
    // centihertz that is about 101.9 million.
    const auto step =
        static_cast<std::uint32_t>((std::uint64_t{centiHertz} << 32) / (SampleRate * 100ULL));
    std::uint32_t phase = 0;
    for (std::uint32_t i = 0; i < samples; ++i, phase += step) {
        // Scaling a Q30 sine by 12000 keeps every sample well inside int16.
        std::int64_t value = (sine(phase) * Amplitude) >> 30;
        // At the last sample left is 1, so the fade-out reaches nearly zero without a division by
        // zero.
        const std::int64_t left = samples - i;
        if (i < FadeInSamples)
            value = value * i / FadeInSamples;
        else if (left < FadeOutSamples)
            value = value * left / FadeOutSamples;
        // The int16 is stored through uint16 so that putUint16 writes its two's-complement bytes
        // little-endian.
        putUint16(wave, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return wave;
}

struct Entry {
    std::string name; ///< CP932 bytes.
    Bytes data;
};

Bytes pack(const std::vector<Entry>& entries) {
    Bytes out;
    putUint32(out, static_cast<std::uint32_t>(entries.size()));
    // Data starts after the 4-byte count and one 24-byte record per entry. Four entries start at
    // 100, and the next at 100 + 44144, a 44-byte WAV header plus 44100 bytes of samples.
    std::uint32_t offset = static_cast<std::uint32_t>(4 + 24 * entries.size());
    for (const Entry& entry : entries) {
        const auto record = echorift::encodeDirectoryEntry(
            echorift::directoryEntry(static_cast<std::int32_t>(offset),
                                     static_cast<std::int32_t>(entry.data.size()), entry.name));
        out.insert(out.end(), record.begin(), record.end());
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    // Entry data follows the directory in the same order, so each offset is the running sum of the
    // sizes before it.
    for (const Entry& entry : entries)
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-pack OUTPUT.fpk\n");
        return 2;
    }
    const std::vector<Entry> entries{
        {"\x83\x68.wav", sineWave(52325, 1000)},                 // ド.wav, C5
        {"\x83\x8c.wav", sineWave(58733, 1000)},                 // レ.wav, D5
        {"\x83\x7e\x82\xcc\x89\xb9.wav", sineWave(65926, 1500)}, // ミの音.wav, E5
        {"README.txt",
         textBytes("Echorift sample pack: three short sine tones (C5, D5, E5) and this note.\n"
                   "This entry is plain text, not a WAV file, so it is not written out.\n")},
    };
    const Bytes bytes = pack(entries);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed final flush show in the stream state.
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-sample-pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
