/*
 * Builds RIFF entries for the wave tests from chunks whose header sizes can differ from the bytes
 * they carry, and writes one fixed pack of two wave entries and a text entry. Every number goes
 * out little-endian through put16 and put32.
 */
#include "support/WaveBuilder.h"
#include "pack/WaveInfo.h"
#include "support/PackBuilder.h"

namespace echorift::test {
namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

WaveChunk formatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t sampleRate,
                      std::uint16_t bitsPerSample) {
    Bytes body;
    put16(body, tag);
    put16(body, channels);
    put32(body, sampleRate);
    // Byte rate and block align follow from the other fields: mono 16-bit at 8000 Hz gives 16000
    // bytes a second and 2 bytes a block.
    put32(body, sampleRate * channels * bitsPerSample / 8);
    put16(body, static_cast<std::uint16_t>(channels * bitsPerSample / 8));
    put16(body, bitsPerSample);
    return {"fmt ", static_cast<std::uint32_t>(body.size()), body};
}

WaveChunk extensibleFormatChunk(std::uint16_t tag) {
    // The 16-byte base, the 2-byte extension size of 22 and 22 extension bytes make 40; resize
    // fills the rest of the sub-format GUID after the tag with 0x11.
    WaveChunk chunk = formatChunk(0xFFFE, 2, 48000, 24);
    put16(chunk.body, 22);  // bytes of extension
    put16(chunk.body, 24);  // valid bits
    put32(chunk.body, 3);   // channel mask
    put16(chunk.body, tag); // the sub-format GUID begins with the tag
    chunk.body.resize(40, 0x11);
    chunk.claimed = 40;
    return chunk;
}

WaveChunk dataChunk(std::uint32_t claimed, std::size_t present) {
    // The body holds `present` bytes whatever `claimed` says, so a chunk can be cut short or
    // overrun.
    return {"data", claimed, Bytes(present, 0x80)};
}

WaveChunk paddedChunk(const std::string& id, std::uint32_t size) {
    WaveChunk chunk{id, size, Bytes(size, 0x20)};
    // The header keeps the odd size while the body gains the pad byte, so the next chunk starts at
    // an even offset.
    if (size % 2 != 0)
        chunk.body.push_back(0);
    return chunk;
}

std::vector<unsigned char> riffOf(const std::vector<WaveChunk>& chunks,
                                  const std::string& formType) {
    const std::string riff = "RIFF";
    Bytes out(riff.begin(), riff.end());
    put32(out, 0); // the size, filled in below
    out.insert(out.end(), formType.begin(), formType.end());
    // Each chunk's header carries `claimed` as given and its body is copied unchanged.
    for (const WaveChunk& chunk : chunks) {
        out.insert(out.end(), chunk.id.begin(), chunk.id.end());
        put32(out, chunk.claimed);
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
    }
    // The RIFF size, as a writer would store it.
    const auto size = static_cast<std::uint32_t>(out.size() - 8);
    // One 16-byte fmt chunk gives 12 + 8 + 16 = 36 bytes, so 28 is stored.
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(4 + i)] = static_cast<unsigned char>(size >> (8 * i));
    return out;
}

void writeSoundAndTextPack(const std::filesystem::path& path) {
    PackBuilder pack;
    // 16000 data bytes at the byte rate of 16000 a second last one second.
    pack.add("b.wav", riffOf({formatChunk(WavePcm, 1, 8000, 16), dataChunk(16000, 16000)}));
    pack.add("a.wav", riffOf({formatChunk(WaveMsAdpcm, 1, 8000, 4), dataChunk(100, 100)}));
    pack.add("c.txt", taggedData("TEXT", 30));
    pack.writeTo(path);
}

} // namespace echorift::test
