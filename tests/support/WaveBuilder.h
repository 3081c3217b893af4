#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace echorift::test {

/// One RIFF chunk: its id, the size its header claims, and the bytes that follow the header.
struct WaveChunk {
    std::string id;
    std::uint32_t claimed = 0;
    std::vector<unsigned char> body;
};

/// A `fmt ` chunk of 16 bytes.
WaveChunk formatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t sampleRate,
                      std::uint16_t bitsPerSample);
/// A 40-byte extensible `fmt ` chunk (2 channels, 48 kHz, 24 bits) of the sub-format `tag`.
WaveChunk extensibleFormatChunk(std::uint16_t tag);
/// A `data` chunk that claims `claimed` bytes and holds `present`.
WaveChunk dataChunk(std::uint32_t claimed, std::size_t present);
/// A chunk of `size` bytes, with its pad byte when `size` is odd.
WaveChunk paddedChunk(const std::string& id, std::uint32_t size);

/// A RIFF entry made of `chunks`, with `formType` after the RIFF header.
std::vector<unsigned char> riffOf(const std::vector<WaveChunk>& chunks,
                                  const std::string& formType = "WAVE");

/// The pack the contents windows are tried on: "b.wav", a second of 16-bit PCM mono at 8 kHz;
/// "a.wav", MS ADPCM, which does not play; "c.txt", which is not RIFF.
void writeSoundAndTextPack(const std::filesystem::path& path);

} // namespace echorift::test
