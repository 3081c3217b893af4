#include "pack/WaveInfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace echorift {
namespace {

using Tag = std::array<char, 4>;

constexpr Tag WaveTag{'W', 'A', 'V', 'E'};
constexpr Tag FormatTag{'f', 'm', 't', ' '};
constexpr Tag DataTag{'d', 'a', 't', 'a'};
// Enough for any header worth reading; a hostile one cannot make the walk read more.
constexpr int MostChunks = 256;
// The longest `fmt ` chunk read: WAVEFORMATEXTENSIBLE.
constexpr std::size_t FormatBytes = 40;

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

/// The entry's bytes as the walk reads them: the first ones from one read of its head, the
/// rest, if a header lies further on, read where they are.
class EntryBytes {
public:
    EntryBytes(InputFile& pack, std::int64_t start, std::int64_t end)
        : m_pack(pack), m_start(start) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(end - start, static_cast<std::int64_t>(m_head.size())));
        // A pack that ends inside the head is read piece by piece instead.
        if (m_pack.seek(start) && m_pack.readExact(m_head.data(), wanted))
            m_held = wanted;
    }

    /// How many of the entry's first bytes the head holds.
    std::size_t held() const { return m_held; }

    /// Copies `size` bytes from pack position `at`; false when they lie outside the pack.
    bool read(std::int64_t at, unsigned char* into, std::size_t size) {
        const std::int64_t offset = at - m_start;
        if (offset >= 0 &&
            offset + static_cast<std::int64_t>(size) <= static_cast<std::int64_t>(m_held)) {
            std::memcpy(into, m_head.data() + offset, size);
            return true;
        }
        return m_pack.seek(at) && m_pack.readExact(into, size);
    }

private:
    InputFile& m_pack;
    std::int64_t m_start;
    // Enough for the usual headers, a LIST chunk before `fmt ` included.
    std::array<unsigned char, 256> m_head{};
    std::size_t m_held = 0;
};

void readFormat(const unsigned char* bytes, std::size_t size, WaveInfo& info) {
    info.formatTag = uint16At(bytes);
    info.channels = uint16At(bytes + 2);
    info.sampleRate = uint32At(bytes + 4);
    info.byteRate = uint32At(bytes + 8);
    info.bitsPerSample = size >= 16 ? uint16At(bytes + 14) : 0;
    // The real format of an extensible one is the first two bytes of its sub-format GUID.
    if (*info.formatTag == WaveExtensible && size >= FormatBytes) {
        info.extensible = true;
        info.formatTag = uint16At(bytes + 24);
    }
    if (info.channels == 0)
        info.problems |= WaveInfo::ZeroChannels;
    if (info.sampleRate == 0 || info.byteRate == 0)
        info.problems |= WaveInfo::ZeroRate;
}

WaveInfo inspect(EntryBytes& bytes, std::int64_t start, std::int64_t end) {
    WaveInfo info;
    unsigned char header[12];
    if (end - start < static_cast<std::int64_t>(sizeof header)) {
        info.problems |= WaveInfo::NotWave | WaveInfo::NoFormat | WaveInfo::NoData;
        return info;
    }
    if (!bytes.read(start, header, sizeof header)) {
        info.problems |= WaveInfo::Unreadable;
        return info;
    }
    if (tagAt(header + 8) != WaveTag)
        info.problems |= WaveInfo::NotWave;

    bool haveFormat = false;
    std::int64_t at = start + 12;
    int chunks = 0;
    for (; at + 8 <= end && !(haveFormat && info.dataBytes); ++chunks) {
        if (chunks == MostChunks) {
            info.problems |= WaveInfo::TooManyChunks;
            break;
        }
        unsigned char chunk[8];
        if (!bytes.read(at, chunk, sizeof chunk)) {
            info.problems |= WaveInfo::Unreadable;
            break;
        }
        const Tag id = tagAt(chunk);
        const std::int64_t size = uint32At(chunk + 4);
        const std::int64_t body = at + 8;
        const std::int64_t present = std::min(size, end - body);
        if (present < size)
            info.problems |= WaveInfo::ChunkPastEnd;

        if (id == FormatTag && !haveFormat) {
            unsigned char format[FormatBytes] = {};
            const auto wanted = static_cast<std::size_t>(
                std::min<std::int64_t>(present, static_cast<std::int64_t>(FormatBytes)));
            if (wanted >= 14 && bytes.read(body, format, wanted)) {
                readFormat(format, wanted, info);
                haveFormat = true;
            } else if (wanted >= 14) {
                info.problems |= WaveInfo::Unreadable;
                break;
            }
        } else if (id == DataTag && !info.dataBytes) {
            info.dataBytes = present;
            info.dataStart = body;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }

    if (!haveFormat)
        info.problems |= WaveInfo::NoFormat;
    if (!info.dataBytes)
        info.problems |= WaveInfo::NoData;
    return info;
}

} // namespace

std::optional<double> WaveInfo::durationSeconds() const {
    if (!dataBytes || byteRate == 0)
        return std::nullopt;
    return static_cast<double>(*dataBytes) / byteRate;
}

WaveInfo inspectWave(InputFile& pack, const PackDirectoryEntry& entry) {
    const std::int64_t start = entry.offset;
    const std::int64_t end = start + std::int64_t{entry.size};
    EntryBytes bytes(pack, start, end);
    return inspect(bytes, start, end);
}

EntryHeader readEntryHeader(InputFile& pack, const PackDirectoryEntry& entry) {
    // As in the run: an entry shorter than its prefix is not a WAV file, and is not read.
    if (entry.size < static_cast<std::int32_t>(WaveHeaderPrefixSize))
        return {EntryData::NotWav, std::nullopt};
    const std::int64_t start = entry.offset;
    const std::int64_t end = start + std::int64_t{entry.size};
    EntryBytes bytes(pack, start, end);
    // The prefix must lie in the pack, as the run reads it.
    unsigned char prefix[WaveHeaderPrefixSize];
    if (!bytes.read(start, prefix, sizeof prefix))
        return {EntryData::Unreadable, std::nullopt};
    if (std::memcmp(prefix, "RIFF", 4) != 0)
        return {EntryData::NotWav, std::nullopt};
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
    default:
        break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(formatTag));
    return text;
}

std::string formatDescription(const WaveInfo& wave) {
    if (!wave.formatTag)
        return {};
    std::string description = formatName(*wave.formatTag);
    if (wave.extensible)
        description += " (extensible)";
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %luHz %ubit %uch",
                  static_cast<unsigned long>(wave.sampleRate),
                  static_cast<unsigned>(wave.bitsPerSample), static_cast<unsigned>(wave.channels));
    description += numbers;
    return description;
}

} // namespace echorift
