#pragma once

#include "pack/PackFormat.h"
#include "pack/WriteProgress.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace echorift {

/// A file whose bytes are to become entry `index`'s data.
struct Replacement {
    std::int32_t index = 0; ///< Directory index, from 1.
    std::filesystem::path file;
};

/// What becomes of one replacement.
struct ReplacedEntry {
    std::int32_t index = 0;
    std::string name; ///< The entry's display name, UTF-8.
    std::filesystem::path file;
    std::int32_t oldSize = 0;
    std::int32_t newSize = 0;
    std::string oldFormat; ///< "PCM 44100Hz 16bit 2ch"; empty where the entry has no format.
    std::string newFormat;
    /// The file holds what extraction wrote for the entry, so the entry's own bytes are kept.
    bool unchanged = false;
    std::vector<std::string> warnings;
};

/// Writes a new pack from an existing one and a set of replacements, streaming, in memory that
/// does not grow with the entries' data. Every byte that no replacement concerns is kept: the
/// directory with its terminator and whatever follows it, the gaps, data that entries share, the
/// bytes after the last entry. Where sizes change, what follows moves and its offsets are
/// rewritten, keeping the alignment that the original offsets share. The result appears at its
/// destination complete or not at all; the pack itself is only ever read.
class PackWriter {
public:
    explicit PackWriter(std::filesystem::path pack, FileSystem& fileSystem = localFileSystem());

    /// Reads the pack's directory and every replacement and works out the new layout; writes
    /// nothing. Returns why the pack cannot be written so, or an empty string.
    std::string plan(const std::vector<Replacement>& replacements);
    /// Each planned replacement in directory order.
    const std::vector<ReplacedEntry>& replaced() const { return m_replaced; }
    /// The new pack's length in bytes, once planned.
    std::int64_t newSize() const;

    /// The pack's length and directory as planned, to tell whether it changed since.
    struct PackState {
        std::int64_t size = 0;
        std::uint64_t directoryHash = 0;
        bool operator==(const PackState&) const = default;
    };
    PackState packState() const { return {m_packSize, m_directoryHash}; }

    /// Writes the planned pack to `destination`, which may be a new name or a file to replace,
    /// but never the pack itself. Returns why it failed, or an empty string; on a failure
    /// nothing at `destination` has changed. `progress`, where given, hears of every step and
    /// may stop the write.
    std::string writeTo(const std::filesystem::path& destination,
                        WriteProgress* progress = nullptr);
    /// Writes the planned pack over the pack itself, in one step once complete.
    std::string writeInPlace(WriteProgress* progress = nullptr);
    /// True when the last write failed because its progress stopped it.
    bool stopped() const { return m_stopped; }
    /// Whether `path` names the pack itself, by another name or through a link too.
    bool isThePack(const std::filesystem::path& path);

    /// Offsets of the original that are aligned to more than this are taken as aligned to it.
    static constexpr std::int64_t LargestAlignment = 4096;

private:
    struct Planned {
        std::int32_t index = 0;
        PackDirectoryEntry record;
        std::filesystem::path file;
        std::int32_t newSize = 0;
        std::int64_t newOffset = 0;
    };
    /// A range of the original whose bytes are replaced by new ones; an empty range inserts.
    struct Splice {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::int64_t length = 0; ///< Bytes written in the range's place, padding included.
        std::int64_t newStart = 0;
        std::int64_t shiftAfter = 0; ///< How far the bytes after it move, with earlier splices.
        std::vector<std::size_t> members; ///< Indices into m_planned, in writing order.
    };

    std::string readDirectory(InputFile& pack, const std::vector<Replacement>& replacements);
    std::string checkReplacement(InputFile& pack, Planned& planned, ReplacedEntry& report);
    std::string layOut(InputFile& pack);
    std::int64_t newOffsetOf(std::int64_t offset) const;
    /// The replacement of entry `index` that changes it, or null.
    const Planned* findPlanned(std::int32_t index) const;
    std::string write(const std::filesystem::path& destination, bool overPack,
                      WriteProgress* progress);
    std::string copyAll(InputFile& pack, OutputFile& output, const std::string& destinationName);
    /// Copies `size` bytes of `source` to `output`: in one call without a progress, otherwise
    /// in steps that each take a few milliseconds, the progress told after each.
    CopyResult copyInSteps(InputFile& source, OutputFile& output, std::int64_t size);
    /// Tells the progress, if any, that `count` more bytes are written; false when it stops the
    /// write.
    bool advance(std::int64_t count);
    std::string place(OutputFile& output, const std::filesystem::path& destination, bool overPack);
    /// Whether `path`, whose facts are `facts`, names the pack being rewritten.
    bool isThePack(const std::filesystem::path& path, const PathFacts& facts);

    std::filesystem::path m_pack;
    FileSystem& m_fileSystem;
    bool m_ready = false;
    std::int64_t m_packSize = 0;
    std::int32_t m_records = 0;      ///< Directory records read, terminator included.
    std::int32_t m_entryRecords = 0; ///< Of those, the entries before any terminator.
    std::int64_t m_directoryEnd = 0;
    std::int64_t m_alignment = LargestAlignment;
    std::int64_t m_lowestOffset = 0;
    std::int64_t m_highestOffset = 0;
    std::uint64_t m_directoryHash = 0;
    std::vector<Planned> m_planned; ///< Replacements that change something, by index.
    std::vector<Splice> m_splices;  ///< In the order of the original's bytes.
    std::vector<ReplacedEntry> m_replaced;
    std::vector<char> m_buffer;
    WriteProgress* m_progress = nullptr;
    std::int64_t m_written = 0;
    std::int64_t m_stepSize = 0;
    bool m_stopped = false;
};

} // namespace echorift
