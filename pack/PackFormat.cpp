/*
 * Encodes and decodes the pack's fixed binary layout: little-endian 32-bit integers, 24-byte
 * directory records and the 8-byte prefix that opens an entry's data. A record holds an offset, a
 * size and a 16-byte name field. Names come out of the field first as bytes without their trailing
 * NULs, then as UTF-8 decoded from CP932.
 */
#include "pack/PackFormat.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace echorift {

bool WaveHeaderPrefix::isRiff() const {
    return tag == std::array<char, 4>{'R', 'I', 'F', 'F'};
}

std::int32_t readInt32LittleEndian(const unsigned char* bytes) {
    // The bytes are put together in unsigned arithmetic so that a top byte of 0x80 or more never
    // shifts into a sign bit; FF FF FF FF reads back as -1 after the cast.
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void writeInt32LittleEndian(std::int32_t value, unsigned char* bytes) {
    // Converting to unsigned first keeps the shifts defined for negative values; -1 writes four
    // 0xFF bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

PackDirectoryEntry directoryEntry(std::int32_t offset, std::int32_t size, std::string_view name) {
    if (name.size() > EntryNameSize)
        throw std::invalid_argument("entry names hold at most 16 bytes");
    PackDirectoryEntry entry;
    entry.offset = offset;
    entry.size = size;
    // Bytes after the name stay NUL from the value-initialized array, so a 2-byte name leaves
    // bytes 2 to 15 zero.
    std::copy(name.begin(), name.end(), entry.name.begin());
    return entry;
}

std::array<unsigned char, DirectoryRecordSize>
encodeDirectoryEntry(const PackDirectoryEntry& entry) {
    // Offset goes to bytes 0-3, size to 4-7 and the name to 8-23; the zero-initialized array
    // leaves no byte unset.
    std::array<unsigned char, DirectoryRecordSize> bytes{};
    writeInt32LittleEndian(entry.offset, bytes.data());
    writeInt32LittleEndian(entry.size, bytes.data() + 4);
    std::copy(entry.name.begin(), entry.name.end(), bytes.begin() + 8);
    return bytes;
}

PackDirectoryEntry parseDirectoryEntry(const unsigned char (&bytes)[DirectoryRecordSize]) {
    PackDirectoryEntry entry;
    entry.offset = readInt32LittleEndian(bytes);
    entry.size = readInt32LittleEndian(bytes + 4);
    // The name is copied raw, NULs and any invalid CP932 included; nameBytes and displayName
    // interpret it later.
    std::memcpy(entry.name.data(), bytes + 8, EntryNameSize);
    return entry;
}

WaveHeaderPrefix parseWaveHeaderPrefix(const unsigned char (&bytes)[WaveHeaderPrefixSize]) {
    WaveHeaderPrefix prefix;
    std::memcpy(prefix.tag.data(), bytes, prefix.tag.size());
    prefix.length = readInt32LittleEndian(bytes + 4);
    return prefix;
}

std::array<unsigned char, WaveHeaderPrefixSize> outputPrefix(std::int32_t entrySize) {
    // The last four bytes start as zero and are overwritten with the entry's size, not with the
    // RIFF length found in the data.
    std::array<unsigned char, WaveHeaderPrefixSize> bytes{'R', 'I', 'F', 'F'};
    writeInt32LittleEndian(entrySize, bytes.data() + 4);
    return bytes;
}

std::string nameBytes(const PackDirectoryEntry& entry) {
    std::string bytes(entry.name.begin(), entry.name.end());
    // A NUL byte is never part of a CP932 double-byte character, so cutting bytes is safe.
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    return bytes;
}

DisplayName displayName(const PackDirectoryEntry& entry) {
    // The validity flag travels with the text, so that callers can tell a cleanly decoded name
    // from one with replaced bytes.
    DecodedText decoded = decodeCp932(nameBytes(entry));
    return {std::move(decoded.utf8), decoded.valid};
}

} // namespace echorift
