#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace echorift {

constexpr std::size_t EntryCountSize = 4;
constexpr std::size_t DirectoryRecordSize = 24;
constexpr std::size_t EntryNameSize = 16;
constexpr std::size_t WaveHeaderPrefixSize = 8;

/// One 24-byte directory record of a pack.
struct PackDirectoryEntry {
    std::int32_t offset = 0; ///< Position of the entry's first byte, from 0.
    std::int32_t size = 0; ///< Length of the entry, prefix included; 0 or less ends the directory.
    std::array<char, EntryNameSize> name{}; ///< CP932 bytes, NUL-filled after the name.
};

/// The first 8 bytes of an entry's data.
struct WaveHeaderPrefix {
    std::array<char, 4> tag{};
    std::int32_t length = 0; ///< Read but never used: outputs carry the entry's size instead.

    /// True when the tag is exactly "RIFF".
    bool isRiff() const;
};

/// Byte position of directory record `index` (counting from 1).
constexpr std::int64_t directoryRecordPosition(std::int32_t index) {
    return static_cast<std::int64_t>(EntryCountSize) +
           static_cast<std::int64_t>(DirectoryRecordSize) * (static_cast<std::int64_t>(index) - 1);
}

std::int32_t readInt32LittleEndian(const unsigned char* bytes);
void writeInt32LittleEndian(std::int32_t value, unsigned char* bytes);

PackDirectoryEntry parseDirectoryEntry(const unsigned char (&bytes)[DirectoryRecordSize]);
/// A record with the name's CP932 bytes, NUL-filled; a name of more than 16 bytes throws
/// std::invalid_argument.
PackDirectoryEntry directoryEntry(std::int32_t offset, std::int32_t size, std::string_view name);
/// The record's 24 bytes as a pack holds them.
std::array<unsigned char, DirectoryRecordSize>
encodeDirectoryEntry(const PackDirectoryEntry& entry);
WaveHeaderPrefix parseWaveHeaderPrefix(const unsigned char (&bytes)[WaveHeaderPrefixSize]);

/// The 8 bytes that open an output file: "RIFF" and the entry's whole size.
std::array<unsigned char, WaveHeaderPrefixSize> outputPrefix(std::int32_t entrySize);

/// The name field's bytes without the NULs at its end; NULs inside stay.
std::string nameBytes(const PackDirectoryEntry& entry);

/// An entry's name as shown and as used for its output file.
struct DisplayName {
    std::string utf8;  ///< Decoded from CP932; invalid bytes show as U+FFFD.
    bool valid = true; ///< False when the name was not valid CP932.
};

DisplayName displayName(const PackDirectoryEntry& entry);

} // namespace echorift
