/*
 * Reads the header of a RIFF entry inside a pack and reports its format, sizes and problems as a
 * `WaveInfo`. `EntryBytes` serves the walk's small reads from one block of up to 4096 bytes,
 * refilling it at the asked position and shrinking the read where the pack ends early. `inspect`
 * checks the form type and walks the chunks within the entry, keeping the first fmt, data and fact
 * chunks and flagging repeats and overruns. `takeFormat` and `fieldProblems` turn the fmt fields
 * into `WaveInfo` fields and problem bits. The public functions derive a duration and turn format
 * tags and problem bits into text.
 */
#include "pack/WaveInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace echorift {
namespace {

using Tag = std::array<char, 4>;

constexpr Tag WaveTag{'W', 'A', 'V', 'E'};
constexpr Tag FormatTag{'f', 'm', 't', ' '};
constexpr Tag DataTag{'d', 'a', 't', 'a'};
constexpr Tag FactTag{'f', 'a', 'c', 't'};
// The shortest `fmt ` chunk that holds a format (WAVEFORMAT), and one that holds bits too.
constexpr std::size_t PlainFormatBytes = 14;
constexpr std::size_t FormatWithBitsBytes = 16;
// The longest `fmt ` chunk read: WAVEFORMATEXTENSIBLE.
constexpr std::size_t FormatBytes = 40;
// The bytes of an extensible format's extension.
constexpr std::uint16_t ExtensionBytes = 22;

// Little-endian 16-bit value.
std::uint16_t uint16At(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t uint32At(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(readInt32LittleEndian(bytes));
}

Tag tagAt(const unsigned char* bytes) {
    Tag tag;
    std::memcpy(tag.data(), bytes, tag.size());
    return tag;
}

/// The entry's bytes as the walk reads them: a block at a time, so that a header of many small
/// chunks costs one read per block, not one per chunk.
class EntryBytes {
public:
    EntryBytes(InputFile& pack, std::int64_t end) : m_pack(pack), m_end(end) {}

    /// Copies `size` bytes from pack position `at`, which lie within the entry; false when they
    /// lie outside the pack.
    bool read(std::int64_t at, unsigned char* into, std::size_t size) {
        // A request is served from the block only when it lies wholly within the held bytes;
        // otherwise the block is refilled starting at `at`.
        const std::int64_t offset = at - m_blockStart;
        const bool held = offset >= 0 && offset + static_cast<std::int64_t>(size) <=
                                             static_cast<std::int64_t>(m_held);
        if (!held && !fill(at, size))
            return false;
        std::memcpy(into, m_block.data() + (at - m_blockStart), size);
        return true;
    }

private:
    /// Reads the block that starts at `at`: as much of the entry as it holds, less where the
    /// pack ends first, but at least `needed` bytes.
    bool fill(std::int64_t at, std::size_t needed) {
        // The block stops at the entry's end and before a known short pack end, but always covers
        // at least `needed`.
        std::int64_t wanted = std::min<std::int64_t>(m_end - at, Block);
        if (m_packEndsBefore)
            wanted = std::min(wanted, *m_packEndsBefore - 1 - at);
        auto size = static_cast<std::size_t>(
            std::max<std::int64_t>(wanted, static_cast<std::int64_t>(needed)));
        m_held = 0;
        // A failed read marks where the pack must end, and the size halves but never drops below
        // `needed`. For example, 8 bytes needed tries 4096, 2048 and so on down to 8, then gives
        // up.
        for (;;) {
            if (m_pack.seek(at) && m_pack.readExact(m_block.data(), size)) {
                m_blockStart = at;
                m_held = size;
                return true;
            }
            const std::int64_t failedEnd = at + static_cast<std::int64_t>(size);
            m_packEndsBefore = std::min(m_packEndsBefore.value_or(failedEnd), failedEnd);
            if (size == needed)
                return false;
            size = std::max(needed, size / 2);
        }
    }

    static constexpr std::int64_t Block = 4096;
    InputFile& m_pack;
    std::int64_t m_end;
    std::array<unsigned char, Block> m_block{};
    std::int64_t m_blockStart = 0;
    std::size_t m_held = 0;
    /// A position the pack was found to end before: a read up to it failed.
    std::optional<std::int64_t> m_packEndsBefore;
};

/// The fields of one `fmt ` chunk.
struct FormatFields {
    std::uint16_t tag = 0;
    bool extensible = false;
    // Set when an extensible format is too short, or its extension too small, to hold the
    // sub-format.
    bool subFormatMissing = false;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    // Absent when the chunk ends before its bits field.
    std::optional<std::uint16_t> bitsPerSample;
    std::optional<std::uint16_t> validBitsPerSample;

    // Compared field by field to tell whether a second fmt chunk disagrees with the first.
    bool operator==(const FormatFields&) const = default;
};

/// The fields of the first `size` bytes of a `fmt ` chunk; nothing when they hold no format.
std::optional<FormatFields> formatFields(const unsigned char* bytes, std::size_t size) {
    // For example, a 14-byte chunk gives tag, channels, rates and block align but no bits; 16
    // bytes add the bits; 40 bytes with an extension of at least 22 bytes add the valid bits and
    // the sub-format tag.
    if (size < PlainFormatBytes)
        return std::nullopt;
    FormatFields format;
    format.tag = uint16At(bytes);
    format.channels = uint16At(bytes + 2);
    format.sampleRate = uint32At(bytes + 4);
    format.byteRate = uint32At(bytes + 8);
    format.blockAlign = uint16At(bytes + 12);
    if (size >= FormatWithBitsBytes)
        format.bitsPerSample = uint16At(bytes + 14);
    if (format.tag == WaveExtensible) {
        format.extensible = true;
        // The real format is the first two bytes of the sub-format GUID, which ends the
        // extension.
        if (size >= FormatBytes && uint16At(bytes + 16) >= ExtensionBytes) {
            format.validBitsPerSample = uint16At(bytes + 18);
            format.tag = uint16At(bytes + 24);
        } else {
            format.subFormatMissing = true;
        }
    }
    return format;
}

/// The problems of the fields themselves, where they contradict each other or are 0.
std::uint32_t fieldProblems(const WaveInfo& info) {
    std::uint32_t problems = 0;
    // These zero checks apply to every format.
    if (info.channels == 0)
        problems |= WaveInfo::ZeroChannels;
    if (info.sampleRate == 0)
        problems |= WaveInfo::ZeroSampleRate;
    if (info.byteRate == 0)
        problems |= WaveInfo::ZeroByteRate;
    if (info.validBitsPerSample && info.bitsPerSample &&
        *info.validBitsPerSample > *info.bitsPerSample)
        problems |= WaveInfo::ValidBitsAboveBits;
    // Other formats pack their samples in blocks of their own making.
    if (!info.isPcmOrFloat())
        return problems;
    if (info.blockAlign == 0)
        problems |= WaveInfo::ZeroBlockAlign;
    if (info.bitsPerSample == 0)
        problems |= WaveInfo::ZeroBitsPerSample;
    // For PCM and float, block align must be channels times whole bytes per sample, so 2 channels
    // of 24 bits need 6. Byte rate must be sample rate times block align, so 44100 by 4 gives
    // 176400, computed in 64 bits.
    if (info.blockAlign != 0 && info.channels != 0 && info.bitsPerSample.value_or(0) != 0 &&
        info.blockAlign != info.channels * ((*info.bitsPerSample + 7) / 8))
        problems |= WaveInfo::BlockAlignMismatch;
    if (info.blockAlign != 0 && info.sampleRate != 0 && info.byteRate != 0 &&
        info.byteRate != std::uint64_t{info.sampleRate} * info.blockAlign)
        problems |= WaveInfo::ByteRateMismatch;
    return problems;
}

void takeFormat(const FormatFields& format, WaveInfo& info) {
    info.formatTag = format.tag;
    info.extensible = format.extensible;
    info.channels = format.channels;
    info.sampleRate = format.sampleRate;
    info.byteRate = format.byteRate;
    info.blockAlign = format.blockAlign;
    info.bitsPerSample = format.bitsPerSample;
    info.validBitsPerSample = format.validBitsPerSample;
    if (format.subFormatMissing)
        info.problems |= WaveInfo::NoSubFormat;
    if (!format.bitsPerSample)
        info.problems |= WaveInfo::NoBitsPerSample;
    // Runs after every field is copied, since `fieldProblems` reads them from `info`.
    info.problems |= fieldProblems(info);
}

WaveInfo inspect(EntryBytes& bytes, std::int64_t start, std::int64_t end) {
    WaveInfo info;
    unsigned char header[12];
    // An entry shorter than the 12-byte RIFF header can hold no form, format or data.
    if (end - start < static_cast<std::int64_t>(sizeof header)) {
        info.problems |= WaveInfo::NotWave | WaveInfo::NoFormat | WaveInfo::NoData;
        return info;
    }
    if (!bytes.read(start, header, sizeof header)) {
        info.problems |= WaveInfo::Unreadable;
        return info;
    }
    // Only the form type is checked here; the RIFF tag in bytes 0 to 3 is not.
    if (tagAt(header + 8) != WaveTag)
        info.problems |= WaveInfo::NotWave;

    // The first `fmt ` chunk counts, as does the first `data` chunk; later ones are only told.
    bool sawFormat = false;
    std::optional<FormatFields> format;
    // Walks 8-byte chunk heads while one fits before the entry's end.
    for (std::int64_t at = start + 12; at + 8 <= end;) {
        unsigned char chunk[8];
        if (!bytes.read(at, chunk, sizeof chunk)) {
            info.problems |= WaveInfo::Unreadable;
            break;
        }
        const Tag id = tagAt(chunk);
        // The unsigned 32-bit size is held in 64 bits, so `body + size` cannot overflow.
        const std::int64_t size = uint32At(chunk + 4);
        const std::int64_t body = at + 8;
        // `present` is the part of the chunk within the entry, and is what the fmt and data chunks
        // use.
        const std::int64_t present = std::min(size, end - body);
        if (present < size)
            info.problems |= WaveInfo::ChunkPastEnd;

        if (id == FormatTag) {
            // Zeroed so a short chunk leaves no stale bytes; at most 40 bytes are read, and
            // anything beyond them is ignored.
            unsigned char bodyBytes[FormatBytes] = {};
            const auto wanted = static_cast<std::size_t>(
                std::min<std::int64_t>(present, static_cast<std::int64_t>(FormatBytes)));
            if (wanted > 0 && !bytes.read(body, bodyBytes, wanted)) {
                info.problems |= WaveInfo::Unreadable;
                break;
            }
            const std::optional<FormatFields> fields = formatFields(bodyBytes, wanted);
            // `fields` is nothing for a chunk too short to hold a format; a later chunk is
            // compared with the first even then.
            if (!sawFormat)
                format = fields;
            else if (fields != format)
                info.problems |= WaveInfo::FormatsDisagree;
            sawFormat = true;
        } else if (id == DataTag) {
            if (info.dataBytes) {
                info.problems |= WaveInfo::SecondData;
            } else {
                // The size within the entry is kept, not the declared one: a data chunk declaring
                // 1000 bytes with 600 left gives 600 and ChunkPastEnd.
                info.dataBytes = present;
                info.dataStart = body;
            }
        } else if (id == FactTag && !info.factSamples && present >= 4) {
            unsigned char samples[4];
            if (!bytes.read(body, samples, sizeof samples)) {
                info.problems |= WaveInfo::Unreadable;
                break;
            }
            info.factSamples = uint32At(samples);
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }

    // A fmt chunk that was seen but too short to hold a format gives FormatTooShort instead of
    // NoFormat.
    if (format)
        takeFormat(*format, info);
    else
        info.problems |= sawFormat ? WaveInfo::FormatTooShort : WaveInfo::NoFormat;
    if (!info.dataBytes)
        info.problems |= WaveInfo::NoData;
    return info;
}

} // namespace

bool WaveInfo::isPcmOrFloat() const {
    return formatTag == WavePcm || formatTag == WaveIeeeFloat;
}

std::optional<double> WaveInfo::durationSeconds() const {
    // A duration needs both data and a format.
    if (!dataBytes || !formatTag)
        return std::nullopt;
    if (isPcmOrFloat()) {
        if (blockAlign == 0 || sampleRate == 0)
            return std::nullopt;
        // PCM and float count whole frames only: 176401 data bytes with block align 4 at 44100 Hz
        // give 44100 frames, which is 1 second.
        const std::int64_t wholeFrames = *dataBytes / blockAlign;
        return static_cast<double>(wholeFrames) / sampleRate;
    }
    // Other formats prefer the fact chunk's sample count, then fall back to data bytes over byte
    // rate.
    if (factSamples && sampleRate != 0)
        return static_cast<double>(*factSamples) / sampleRate;
    if (byteRate == 0)
        return std::nullopt;
    return static_cast<double>(*dataBytes) / byteRate;
}

WaveInfo inspectWave(InputFile& pack, const PackDirectoryEntry& entry) {
    const std::int64_t start = entry.offset;
    // Widened before adding, so offset plus size cannot overflow 32 bits.
    const std::int64_t end = start + std::int64_t{entry.size};
    EntryBytes bytes(pack, end);
    return inspect(bytes, start, end);
}

EntryHeader readEntryHeader(InputFile& pack, const PackDirectoryEntry& entry) {
    // As in the run: an entry shorter than its prefix is not a WAV file, and is not read.
    if (entry.size < static_cast<std::int32_t>(WaveHeaderPrefixSize))
        return {EntryData::NotWav, std::nullopt};
    const std::int64_t start = entry.offset;
    const std::int64_t end = start + std::int64_t{entry.size};
    EntryBytes bytes(pack, end);
    // The prefix must lie in the pack, as the run reads it.
    unsigned char prefix[WaveHeaderPrefixSize];
    if (!bytes.read(start, prefix, sizeof prefix))
        return {EntryData::Unreadable, std::nullopt};
    if (std::memcmp(prefix, "RIFF", 4) != 0)
        return {EntryData::NotWav, std::nullopt};
    // The same `EntryBytes` goes on to the walk, so its block may already hold the prefix.
    return {EntryData::Riff, inspect(bytes, start, end)};
}

std::string formatName(std::uint16_t formatTag) {
    switch (formatTag) {
    case WavePcm:
        return "PCM";
    case WaveIeeeFloat:
        return "IEEE float";
    case WaveMsAdpcm:
        return "MS ADPCM";
    case WaveImaAdpcm:
        return "IMA ADPCM";
    case WaveMpegLayer3:
        return "MPEG Layer 3";
    case WaveExtensible:
        return "extensible";
    default:
        break;
    }
    char text[8];
    // Unknown tags show as four hex digits; 8 bytes fit "0x", the four digits and the terminator.
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(formatTag));
    return text;
}

std::string formatDescription(const WaveInfo& wave) {
    if (!wave.formatTag)
        return {};
    std::string description = formatName(*wave.formatTag);
    // A tag that is still extensible after parsing means the sub-format was missing, since a
    // present one replaces the tag.
    if (wave.formatTag == WaveExtensible)
        description += " (no sub-format)";
    else if (wave.extensible)
        description += " (extensible)";
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %luHz", static_cast<unsigned long>(wave.sampleRate));
    description += numbers;
    if (wave.bitsPerSample) {
        std::snprintf(numbers, sizeof numbers, " %ubit",
                      static_cast<unsigned>(*wave.bitsPerSample));
        description += numbers;
        if (wave.validBitsPerSample && *wave.validBitsPerSample != *wave.bitsPerSample) {
            std::snprintf(numbers, sizeof numbers, " (%u valid)",
                          static_cast<unsigned>(*wave.validBitsPerSample));
            description += numbers;
        }
    }
    std::snprintf(numbers, sizeof numbers, " %uch", static_cast<unsigned>(wave.channels));
    description += numbers;
    return description;
}

std::vector<std::string> problemTexts(const WaveInfo& wave) {
    const auto number = [](std::uint64_t value) { return std::to_string(value); };
    // Whole bytes per sample, rounded up, for the block align message.
    const unsigned bytesPerSample = (wave.bitsPerSample.value_or(0) + 7u) / 8u;
    std::vector<std::string> texts;
    const auto add = [&](WaveInfo::Problem problem, std::string text) {
        if ((wave.problems & problem) != 0)
            texts.push_back(std::move(text));
    };
    add(WaveInfo::NotWave, "not a WAVE form");
    add(WaveInfo::NoFormat, "no fmt chunk");
    add(WaveInfo::FormatTooShort, "a fmt chunk too short to hold a format");
    add(WaveInfo::NoBitsPerSample, "a fmt chunk that ends before its bits per sample");
    add(WaveInfo::NoSubFormat, "an extensible format without its sub-format");
    add(WaveInfo::FormatsDisagree, "a second fmt chunk that disagrees with the first");
    add(WaveInfo::NoData, "no data chunk");
    add(WaveInfo::SecondData, "a second data chunk");
    add(WaveInfo::ChunkPastEnd, "a chunk runs past the entry's end");
    add(WaveInfo::ZeroChannels, "a channel count of 0");
    add(WaveInfo::ZeroSampleRate, "a sample rate of 0");
    add(WaveInfo::ZeroByteRate, "a byte rate of 0");
    add(WaveInfo::ZeroBlockAlign, "a block align of 0");
    add(WaveInfo::ZeroBitsPerSample, "bits per sample of 0");
    add(WaveInfo::BlockAlignMismatch, "a block align of " + number(wave.blockAlign) + ", not " +
                                          number(std::uint64_t{wave.channels} * bytesPerSample) +
                                          " (" + number(wave.channels) + " channels of " +
                                          number(bytesPerSample) + " bytes)");
    add(WaveInfo::ByteRateMismatch, "a byte rate of " + number(wave.byteRate) + ", not " +
                                        number(std::uint64_t{wave.sampleRate} * wave.blockAlign) +
                                        " (sample rate times block align)");
    add(WaveInfo::ValidBitsAboveBits,
        "valid bits per sample of " + number(wave.validBitsPerSample.value_or(0)) +
            ", more than the " + number(wave.bitsPerSample.value_or(0)) + " bits per sample");
    add(WaveInfo::Unreadable, "the header lies outside the pack");
    return texts;
}

} // namespace echorift
