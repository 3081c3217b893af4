#pragma once

#include "pack/DirectoryWalk.h"
#include "pack/PackFormat.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace echorift {

/// Format tags of the `fmt ` chunk that have a name of their own.
enum WaveFormatTag : std::uint16_t {
    WavePcm = 0x0001,
    WaveMsAdpcm = 0x0002,
    WaveIeeeFloat = 0x0003,
    WaveImaAdpcm = 0x0011,
    WaveMpegLayer3 = 0x0055,
    WaveExtensible = 0xFFFE,
};

/// What a RIFF entry's header says, and what is wrong with it. Read from the entry's chunk
/// headers and its `fmt ` chunk only; the sound data itself is never read.
struct WaveInfo {
    /// Problems found, as bits: a header can have several.
    enum Problem : unsigned {
        NotWave = 1u << 0,       ///< The RIFF form type is not "WAVE".
        NoFormat = 1u << 1,      ///< No `fmt ` chunk, or one too short to hold a format.
        NoData = 1u << 2,        ///< No `data` chunk.
        ChunkPastEnd = 1u << 3,  ///< A chunk claims more bytes than the entry holds.
        ZeroRate = 1u << 4,      ///< A sample rate or byte rate of 0.
        ZeroChannels = 1u << 5,  ///< A channel count of 0.
        Unreadable = 1u << 6,    ///< The entry's bytes lie outside the pack.
        TooManyChunks = 1u << 7, ///< The walk gave up before it found both chunks.
    };

    std::optional<std::uint16_t> formatTag; ///< The tag; for extensible, the sub-format's.
    bool extensible = false;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t bitsPerSample = 0;
    /// Bytes of sound in the `data` chunk that lie within the entry.
    std::optional<std::int64_t> dataBytes;
    /// Where the `data` chunk's sound starts, in bytes from the start of the pack.
    std::int64_t dataStart = 0;
    unsigned problems = 0;

    /// Seconds of sound, from the data present and the byte rate; nothing without either.
    std::optional<double> durationSeconds() const;
};

/// Reads the header of the RIFF entry `entry` of `pack`: its first 256 bytes in one read, then
/// at most a bounded number of chunk headers further on, all within the entry's bounds.
WaveInfo inspectWave(InputFile& pack, const PackDirectoryEntry& entry);

/// What an entry's data is and, for a RIFF entry, what its header says.
struct EntryHeader {
    EntryData data = EntryData::NotWav;
    std::optional<WaveInfo> wave;
};

/// Reads an entry's prefix and, for a RIFF entry, its header, with one read where the header
/// lies in the entry's first 256 bytes. An entry shorter than its prefix is not read.
EntryHeader readEntryHeader(InputFile& pack, const PackDirectoryEntry& entry);

/// "PCM", "IEEE float", "MS ADPCM", "IMA ADPCM", "MPEG Layer 3", or the tag as "0x0161".
std::string formatName(std::uint16_t formatTag);

/// "PCM 44100Hz 16bit 2ch", with " (extensible)" after the name where the header is the
/// extensible kind; empty where the header has no format.
std::string formatDescription(const WaveInfo& wave);

} // namespace echorift
