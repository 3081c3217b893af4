#pragma once

#include "pack/DirectoryWalk.h"
#include "pack/PackFormat.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
/// headers and its `fmt ` and `fact` chunks only; the sound data itself is never read.
struct WaveInfo {
    /// Problems found, as bits: a header can have several. Each names the field it is about.
    enum Problem : std::uint32_t {
        NotWave = 1u << 0,             ///< The RIFF form type is not "WAVE".
        NoFormat = 1u << 1,            ///< No `fmt ` chunk.
        FormatTooShort = 1u << 2,      ///< The `fmt ` chunk is too short to hold a format.
        NoBitsPerSample = 1u << 3,     ///< The `fmt ` chunk ends before its bits per sample.
        NoSubFormat = 1u << 4,         ///< An extensible format's extension is missing or cut.
        FormatsDisagree = 1u << 5,     ///< A later `fmt ` chunk says otherwise than the first.
        NoData = 1u << 6,              ///< No `data` chunk.
        SecondData = 1u << 7,          ///< More than one `data` chunk.
        ChunkPastEnd = 1u << 8,        ///< A chunk claims more bytes than the entry holds.
        ZeroChannels = 1u << 9,        ///< A channel count of 0.
        ZeroSampleRate = 1u << 10,     ///< A sample rate of 0.
        ZeroByteRate = 1u << 11,       ///< A byte rate of 0.
        ZeroBlockAlign = 1u << 12,     ///< A block align of 0 (PCM and IEEE float).
        ZeroBitsPerSample = 1u << 13,  ///< Bits per sample of 0 (PCM and IEEE float).
        BlockAlignMismatch = 1u << 14, ///< Block align is not channels times bytes per sample.
        ByteRateMismatch = 1u << 15,   ///< Byte rate is not sample rate times block align.
        ValidBitsAboveBits = 1u << 16, ///< More valid bits than the container's bits.
        Unreadable = 1u << 17,         ///< The entry's bytes lie outside the pack.
    };

    /// The tag; for extensible, the sub-format's, or WaveExtensible where the sub-format is
    /// missing.
    std::optional<std::uint16_t> formatTag;
    bool extensible = false;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    /// Bits per sample; for extensible, the container's size. Nothing where the chunk ends first.
    std::optional<std::uint16_t> bitsPerSample;
    /// The bits of each container that hold sound; extensible formats only.
    std::optional<std::uint16_t> validBitsPerSample;
    /// The sample count of the `fact` chunk, where there is one.
    std::optional<std::uint32_t> factSamples;
    /// Bytes of sound in the `data` chunk that lie within the entry.
    std::optional<std::int64_t> dataBytes;
    /// Where the `data` chunk's sound starts, in bytes from the start of the pack.
    std::int64_t dataStart = 0;
    std::uint32_t problems = 0;

    /// True for PCM and IEEE float, extensible or not.
    bool isPcmOrFloat() const;
    /// Seconds of sound. PCM and IEEE float: whole frames of the data present (by block align)
    /// over the sample rate, exact. Other formats: the `fact` sample count over the sample rate
    /// where there is one, exact; otherwise the data present over the byte rate, approximate.
    /// Nothing without data or without the fields it takes.
    std::optional<double> durationSeconds() const;
};

/// Reads the header of the RIFF entry `entry` of `pack` to the end of the entry, whatever the
/// number of chunks: its chunk headers in blocks of a few kilobytes, one read for the usual
/// header, never outside the entry's bounds.
WaveInfo inspectWave(InputFile& pack, const PackDirectoryEntry& entry);

/// What an entry's data is and, for a RIFF entry, what its header says.
struct EntryHeader {
    EntryData data = EntryData::NotWav;
    std::optional<WaveInfo> wave;
};

/// Reads an entry's prefix and, for a RIFF entry, its header, with one read where the header
/// lies in the entry's first block. An entry shorter than its prefix is not read.
EntryHeader readEntryHeader(InputFile& pack, const PackDirectoryEntry& entry);

/// "PCM", "IEEE float", "MS ADPCM", "IMA ADPCM", "MPEG Layer 3", "extensible", or the tag as
/// "0x0161".
std::string formatName(std::uint16_t formatTag);

/// "PCM 44100Hz 16bit 2ch": " (extensible)" after the name where the header is the extensible
/// kind (" (extensible, no sub-format)" where its sub-format is missing), "24bit (20 valid)"
/// where fewer bits hold sound than the container has, no bits where the header has none;
/// empty where the header has no format.
std::string formatDescription(const WaveInfo& wave);

/// The header's problems in words, each naming its field, in the order of the problem bits.
std::vector<std::string> problemTexts(const WaveInfo& wave);

} // namespace echorift
