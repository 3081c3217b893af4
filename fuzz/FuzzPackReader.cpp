// Fuzz target: the pack reader over a memory buffer, no disk.
// Reads the count, every record up to the end of the directory, every display name, every
// prefix and the WAV header of every RIFF entry, and aborts when what it got disagrees with the
// bytes it was given, a read leaves the entry it belongs to, a header takes more reads than its
// blocks, or the header's fields and problems differ from a plain walk of its chunks.
#include "FuzzChecks.h"
#include "extract/OutputName.h"
#include "pack/PackReader.h"
#include "pack/WaveInfo.h"
#include "support/MemoryInputFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace {

using echorift::NameRules;
using echorift::WaveInfo;

using echorift::fuzz::breach;
using echorift::fuzz::expect;

// Drives `PackReader` over the fuzz input held in memory and checks each answer against the raw
// bytes. It reads the count, then directory records 1 to count, checking each name through
// `checkName`, each whole-entry read and each 8-byte prefix. For RIFF entries it runs
// `inspectWave` through `EntryBoundFile` and compares the result with `referenceWave`, an
// independent walk of the chunks. The walk ends at the first record that falls past the input or
// has a size of zero or less. `int32At` and `uint16At` read little-endian fields directly from the
// bytes, apart from the reader.
std::int32_t int32At(std::span<const unsigned char> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

/// True when `text` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        // ASCII bytes stand alone.
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads 0xC0 and 0xC1 could only start overlong forms. Continuation bytes 0x80 to 0xBF
        // used as leads fall to the `else` branch and fail.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is malformed.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            value = value << 6 | (next & 0x3Fu);
        }
        // The smallest value each length may carry, which rejects overlongs. For example, E0 80 80
        // decodes to 0, below 0x800.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// The record is 24 bytes: offset at 0, size at 4 and the name field from byte 8.
void checkName(const echorift::PackDirectoryEntry& entry, std::span<const unsigned char> record) {
    const std::string bytes = echorift::nameBytes(entry);
    // `nameBytes` must be the name field with only its trailing NULs removed. The loop and the
    // last check below prove this from both sides: for a field of "ab", NUL, "c" and then NULs,
    // the result must be "ab", NUL, "c".
    expect(bytes.size() <= echorift::EntryNameSize, "name longer than its field");
    expect(std::memcmp(bytes.data(), record.data() + 8, bytes.size()) == 0,
           "name bytes differ from the record");
    for (std::size_t i = bytes.size(); i < echorift::EntryNameSize; ++i)
        expect(record[8 + i] == 0, "name cut before its trailing NULs");
    expect(bytes.empty() || bytes.back() != '\0', "trailing NUL kept");

    const echorift::DisplayName name = echorift::displayName(entry);
    expect(isUtf8(name.utf8), "display name is not UTF-8");
    // The bound allows at most three UTF-8 bytes for each name byte.
    expect(name.utf8.size() <= 3 * bytes.size(), "display name longer than its bytes allow");

    // `outputNameRefusal` returns an empty string for an accepted name and a reason otherwise.
    const std::string posix = echorift::outputNameRefusal(name.utf8, name.valid, NameRules::Posix);
    const std::string windows =
        echorift::outputNameRefusal(name.utf8, name.valid, NameRules::Windows);
    // Windows rules must refuse at least every name POSIX rules refuse.
    expect(posix.empty() || !windows.empty(), "Windows rules accept a name POSIX rules refuse");
    if (!posix.empty())
        return;
    // Whatever the policy's wording, an accepted name is one plain file name.
    expect(name.valid, "invalid CP932 accepted");
    expect(!name.utf8.empty() && name.utf8 != "." && name.utf8 != "..", "folder name accepted");
    for (const char c : name.utf8) {
        const auto byte = static_cast<unsigned char>(c);
        expect(c != '/' && c != '\\', "path separator accepted");
        expect(byte >= 0x20 && byte != 0x7F, "control character accepted");
    }
}

/// The pack as the WAV inspector sees it: every read must stay inside the entry it inspects,
/// and a header of many chunks is read a block at a time.
class EntryBoundFile final : public echorift::InputFile {
public:
    // Counts the reads and tracks the position of the wrapped pack, checking each read against the
    // entry's range `[start, end)` before passing it on.
    EntryBoundFile(echorift::InputFile& pack, std::int64_t start, std::int64_t end)
        : m_pack(pack), m_start(start), m_end(end) {}

    bool readExact(void* buffer, std::size_t size) override {
        // The check runs before the read, so a read that crosses the entry's end aborts even when
        // the pack could serve it. `m_position` starts at 0, so the inspector must seek into an
        // entry that does not start at 0 before its first read.
        expect(m_position >= m_start && m_position + static_cast<std::int64_t>(size) <= m_end,
               "WAV inspector read outside its entry");
        // Blocks of a few kilobytes, each halved a few times where the pack ends first.
        ++m_reads;
        // For example, a 2560-byte entry allows 210 reads. Reading one small chunk at a time
        // through a long header would exceed that.
        expect(m_reads <= 200 + (m_end - m_start) / 256, "WAV inspector reads chunk by chunk");
        // The position advances even when the underlying read fails.
        m_position += static_cast<std::int64_t>(size);
        return m_pack.readExact(buffer, size);
    }
    bool seek(std::int64_t position) override {
        // Seeks are not bounded; only reads have to stay inside the entry.
        m_position = position;
        return m_pack.seek(position);
    }

private:
    echorift::InputFile& m_pack;
    std::int64_t m_start;
    std::int64_t m_end;
    std::int64_t m_position = 0;
    std::int64_t m_reads = 0;
};

std::uint16_t uint16At(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

/// The header as a plain walk of the chunks in memory reads it, from what WAV files promise:
/// the first `fmt `, `data` and `fact` chunks count; a later `fmt ` chunk that reads otherwise
/// and a later `data` chunk are problems; PCM and IEEE float fields must agree with each other.
WaveInfo referenceWave(std::span<const unsigned char> pack, std::int64_t start, std::int64_t end) {
    WaveInfo info;
    const auto inPack = [&pack](std::int64_t at, std::int64_t length) {
        return at >= 0 && at + length <= static_cast<std::int64_t>(pack.size());
    };
    // Fewer than 12 bytes leave no room for the RIFF header and form type.
    if (end - start < 12) {
        info.problems = WaveInfo::NotWave | WaveInfo::NoFormat | WaveInfo::NoData;
        return info;
    }
    // The entry claims bytes the input does not hold.
    if (!inPack(start, 12)) {
        info.problems = WaveInfo::Unreadable;
        return info;
    }
    // The caller has already matched "RIFF" at bytes 0 to 3. The RIFF length at 4 to 7 plays no
    // part here.
    if (std::memcmp(pack.data() + start + 8, "WAVE", 4) != 0)
        info.problems |= WaveInfo::NotWave;

    std::optional<WaveInfo> first;
    bool formats = false;
    // Parses a `fmt ` body of at least 14 bytes. Bits per sample need 16 bytes. The extensible
    // fields need 40 bytes and an extension size of at least 22, and then the first two bytes of
    // the sub-format at 24 replace the tag.
    const auto read = [&](std::span<const unsigned char> body) {
        WaveInfo format;
        format.formatTag = uint16At(body, 0);
        format.channels = uint16At(body, 2);
        format.sampleRate = static_cast<std::uint32_t>(int32At(body, 4));
        format.byteRate = static_cast<std::uint32_t>(int32At(body, 8));
        format.blockAlign = uint16At(body, 12);
        if (body.size() >= 16)
            format.bitsPerSample = uint16At(body, 14);
        if (format.formatTag == echorift::WaveExtensible) {
            format.extensible = true;
            if (body.size() >= 40 && uint16At(body, 16) >= 22) {
                format.validBitsPerSample = uint16At(body, 18);
                format.formatTag = uint16At(body, 24);
            } else {
                format.problems |= WaveInfo::NoSubFormat;
            }
        }
        return format;
    };
    // Two absent formats count as the same; one absent and one present never do. The comparison
    // covers the problem bits too.
    const auto same = [](const std::optional<WaveInfo>& a, const std::optional<WaveInfo>& b) {
        if (!a || !b)
            return !a && !b;
        return a->formatTag == b->formatTag && a->extensible == b->extensible &&
               a->channels == b->channels && a->sampleRate == b->sampleRate &&
               a->byteRate == b->byteRate && a->blockAlign == b->blockAlign &&
               a->bitsPerSample == b->bitsPerSample &&
               a->validBitsPerSample == b->validBitsPerSample && a->problems == b->problems;
    };
    // The loop continues only while a whole 8-byte chunk header fits inside the entry.
    for (std::int64_t at = start + 12; at + 8 <= end;) {
        if (!inPack(at, 8)) {
            info.problems |= WaveInfo::Unreadable;
            break;
        }
        const auto id = pack.subspan(static_cast<std::size_t>(at), 4);
        // The size is read as unsigned, so a field of 0xFFFFFFFF is about 4 GB rather than
        // negative, and the 64-bit arithmetic below cannot overflow.
        const std::int64_t size =
            static_cast<std::uint32_t>(int32At(pack, static_cast<std::size_t>(at) + 4));
        const std::int64_t body = at + 8;
        // `present` is clamped to the end of the entry; a chunk that claims more is flagged
        // `ChunkPastEnd`.
        const std::int64_t present = std::min(size, end - body);
        if (present < size)
            info.problems |= WaveInfo::ChunkPastEnd;
        if (std::memcmp(id.data(), "fmt ", 4) == 0) {
            // Only the first 40 bytes of a `fmt ` chunk matter.
            const std::int64_t length = std::min<std::int64_t>(present, 40);
            if (length > 0 && !inPack(body, length)) {
                info.problems |= WaveInfo::Unreadable;
                break;
            }
            std::optional<WaveInfo> format;
            // A body under 14 bytes leaves `format` empty. If that is the first `fmt ` chunk, a
            // later good one differs from it and sets `FormatsDisagree`, and `first` stays empty.
            if (length >= 14)
                format = read(
                    pack.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(length)));
            if (!formats)
                first = format;
            else if (!same(first, format))
                info.problems |= WaveInfo::FormatsDisagree;
            formats = true;
        } else if (std::memcmp(id.data(), "data", 4) == 0) {
            // `dataBytes` holds a value even for a zero-length chunk, so a second `data` chunk
            // after an empty one is still a problem, and the first chunk is kept.
            if (info.dataBytes) {
                info.problems |= WaveInfo::SecondData;
            } else {
                info.dataBytes = present;
                info.dataStart = body;
            }
        } else if (std::memcmp(id.data(), "fact", 4) == 0 && !info.factSamples && present >= 4) {
            if (!inPack(body, 4)) {
                info.problems |= WaveInfo::Unreadable;
                break;
            }
            info.factSamples =
                static_cast<std::uint32_t>(int32At(pack, static_cast<std::size_t>(body)));
        }
        // Chunks are padded to even length: a chunk of size 5 is followed by the next header 6
        // bytes after its body.
        at = body + size + size % 2;
    }
    if (!first) {
        // `FormatTooShort` means a `fmt ` chunk was seen but none could be parsed; `NoFormat`
        // means none was seen at all.
        info.problems |= formats ? WaveInfo::FormatTooShort : WaveInfo::NoFormat;
    } else {
        info.formatTag = first->formatTag;
        info.extensible = first->extensible;
        info.channels = first->channels;
        info.sampleRate = first->sampleRate;
        info.byteRate = first->byteRate;
        info.blockAlign = first->blockAlign;
        info.bitsPerSample = first->bitsPerSample;
        info.validBitsPerSample = first->validBitsPerSample;
        info.problems |= first->problems;
        if (!info.bitsPerSample)
            info.problems |= WaveInfo::NoBitsPerSample;
        if (info.channels == 0)
            info.problems |= WaveInfo::ZeroChannels;
        if (info.sampleRate == 0)
            info.problems |= WaveInfo::ZeroSampleRate;
        if (info.byteRate == 0)
            info.problems |= WaveInfo::ZeroByteRate;
        // Optional ordering makes this false when the valid-bits field is absent.
        if (info.validBitsPerSample > info.bitsPerSample)
            info.problems |= WaveInfo::ValidBitsAboveBits;
        if (info.formatTag == echorift::WavePcm || info.formatTag == echorift::WaveIeeeFloat) {
            // A default of 1 keeps missing bits from also raising `ZeroBitsPerSample`.
            const unsigned bits = info.bitsPerSample.value_or(1);
            if (info.blockAlign == 0)
                info.problems |= WaveInfo::ZeroBlockAlign;
            if (bits == 0)
                info.problems |= WaveInfo::ZeroBitsPerSample;
            // Each channel takes whole bytes. For example, 2 channels at 24 bits need a block
            // align of 6, and at 12 bits they need 4.
            if (info.blockAlign != 0 && info.channels != 0 && bits != 0 && info.bitsPerSample &&
                info.blockAlign != info.channels * ((bits + 7) / 8))
                info.problems |= WaveInfo::BlockAlignMismatch;
            // The product is taken in 64 bits so it cannot overflow. For example, 44100 Hz with
            // 4-byte blocks needs a byte rate of 176400.
            if (info.blockAlign != 0 && info.sampleRate != 0 && info.byteRate != 0 &&
                std::uint64_t{info.byteRate} != std::uint64_t{info.sampleRate} * info.blockAlign)
                info.problems |= WaveInfo::ByteRateMismatch;
        }
    }
    if (!info.dataBytes)
        info.problems |= WaveInfo::NoData;
    return info;
}

void checkWaveInfo(echorift::InputFile& pack, std::span<const unsigned char> bytes,
                   const echorift::PackDirectoryEntry& entry) {
    const std::int64_t start = entry.offset;
    const std::int64_t end = start + std::int64_t{entry.size};
    // The inspector reads the same in-memory file the reader uses, bounded to this entry.
    EntryBoundFile bound(pack, start, end);
    const WaveInfo info = echorift::inspectWave(bound, entry);
    const WaveInfo expected = referenceWave(bytes, start, end);
    expect(info.formatTag == expected.formatTag && info.extensible == expected.extensible &&
               info.channels == expected.channels && info.sampleRate == expected.sampleRate &&
               info.byteRate == expected.byteRate && info.blockAlign == expected.blockAlign &&
               info.bitsPerSample == expected.bitsPerSample &&
               info.validBitsPerSample == expected.validBitsPerSample,
           "format fields differ from the chunks");
    expect(info.factSamples == expected.factSamples, "fact sample count differs");
    // `dataStart` is compared only when a data chunk was found.
    expect(info.dataBytes == expected.dataBytes &&
               (!info.dataBytes || info.dataStart == expected.dataStart),
           "data chunk differs");
    expect(info.problems == expected.problems, "problems differ from the chunks");
    if (info.dataBytes)
        expect(*info.dataBytes >= 0 && info.dataStart + *info.dataBytes <= end,
               "more sound than the entry holds");
    if (const std::optional<double> seconds = info.durationSeconds())
        expect(*seconds >= 0 && *seconds < 1e12, "a length out of all reason");
    // Each problem bit that is set must have exactly one text.
    expect(echorift::problemTexts(info).size() ==
               static_cast<std::size_t>(std::popcount(info.problems)),
           "a problem without words");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    echorift::test::MemoryInputFile file(bytes);
    echorift::PackReader reader(file);

    const std::optional<std::int32_t> count = reader.readEntryCount();
    // The count must be read exactly when the input holds at least 4 bytes.
    expect(count.has_value() == (size >= 4), "entry count read where it cannot be, or not read");
    if (!count)
        return 0;
    expect(*count == int32At(bytes, 0), "entry count differs from bytes 0 to 3");

    // `next` is 64-bit, so the increment cannot overflow when the count is INT32_MAX. A count of
    // zero or less skips the loop.
    for (std::int64_t next = 1; next <= *count; ++next) {
        const auto index = static_cast<std::int32_t>(next);
        const std::int64_t at = echorift::directoryRecordPosition(index);
        const bool inside = at + 24 <= static_cast<std::int64_t>(size);
        const std::optional<echorift::PackDirectoryEntry> entry = reader.readDirectoryEntry(index);
        // A record must be read exactly when all 24 of its bytes lie inside the input.
        expect(entry.has_value() == inside, "record read past the end, or not read inside");
        // Later records lie further along, so the walk stops at the first missing one.
        if (!entry)
            return 0;
        const auto record = bytes.subspan(static_cast<std::size_t>(at), 24);
        expect(entry->offset == int32At(record, 0), "offset differs from the record");
        expect(entry->size == int32At(record, 4), "size differs from the record");
        checkName(*entry, record);
        // An entry of size zero or less ends the walk, and the records after it are not checked.
        if (entry->size <= 0)
            return 0;

        // Small enough that inputs of a few hundred bytes hold entries on both sides of it.
        constexpr std::size_t WholeLimit = 200;
        const auto whole = reader.readWholeEntry(index, *entry, WholeLimit);
        const std::int64_t end = std::int64_t{entry->offset} + entry->size;
        // The whole-entry read must succeed exactly when the entry lies inside the input and fits
        // the limit. For example, offset 100 and size 150 in a 300-byte input must succeed.
        const bool wholeInside = entry->offset >= 0 && end <= static_cast<std::int64_t>(size) &&
                                 static_cast<std::size_t>(entry->size) <= WholeLimit;
        expect(whole.has_value() == wholeInside,
               "whole entry read outside the pack, or not inside");
        if (whole)
            expect(whole->size() == static_cast<std::size_t>(entry->size) &&
                       std::memcmp(whole->data(), data + entry->offset, whole->size()) == 0,
                   "whole entry differs from the data");

        const std::optional<echorift::WaveHeaderPrefix> prefix = reader.readPrefix(*entry);
        // The prefix needs only 8 bytes at the entry's offset, even when the entry's size is
        // smaller.
        const bool prefixInside =
            entry->offset >= 0 &&
            static_cast<std::int64_t>(entry->offset) + 8 <= static_cast<std::int64_t>(size);
        expect(prefix.has_value() == prefixInside, "prefix read outside the pack, or not inside");
        if (!prefix)
            continue;
        const auto start = static_cast<std::size_t>(entry->offset);
        expect(std::memcmp(prefix->tag.data(), data + start, 4) == 0, "tag differs from the data");
        expect(prefix->length == int32At(bytes, start + 4), "length differs from the data");
        expect(prefix->isRiff() == (std::memcmp(data + start, "RIFF", 4) == 0),
               "RIFF test disagrees with the tag");
        if (prefix->isRiff())
            checkWaveInfo(file, bytes, *entry);
    }
    return 0;
}
