#pragma once

#include "pack/PackFailure.h"
#include "pack/PackFormat.h"
#include "platform/FileSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift {

/// A file whose bytes are to become entry `index`'s data.
struct Replacement {
    std::int32_t index = 0; ///< Directory index, from 1.
    std::filesystem::path file;
};

/// A file to become a new entry after the others, under `name` (UTF-8; empty for the file's
/// own name).
struct Addition {
    std::filesystem::path file;
    std::string name;
};

/// A new name for entry `index` (UTF-8).
struct Renaming {
    std::int32_t index = 0;
    std::string name;
};

/// Everything a new pack changes of an existing one. Indexes name the entries of the pack as it
/// is, before any change.
struct PackChanges {
    std::vector<Replacement> replacements;
    std::vector<Addition> additions; ///< In the order they follow the other entries.
    std::vector<std::int32_t> removals;
    std::vector<Renaming> renamings;
    /// The alignment of the data of a pack that has no entries yet (1 for none): a power of two
    /// up to LargestAlignment. A pack with entries keeps the one its offsets share.
    std::int64_t newPackAlignment = 1;
    /// Additions may hold any data, not only RIFF/WAVE.
    bool anyData = false;
    /// Each addition's format is read for its report (AddedEntry::format).
    bool describeAdditions = true;
};

/// A new entry as planned.
struct AddedEntry {
    std::int32_t index = 0; ///< In the new pack.
    std::string name;       ///< UTF-8.
    std::filesystem::path file;
    std::int32_t size = 0;
    std::string format; ///< Empty where the file has no format.
};

/// An entry that the new pack leaves out.
struct RemovedEntry {
    std::int32_t index = 0;
    std::string name;
    std::int32_t size = 0;
    bool dataKept = false; ///< Another entry shares its data, so the data stays.
};

/// An entry whose name changes.
struct RenamedEntry {
    std::int32_t index = 0;
    std::string oldName;
    std::string newName;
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

/// FNV-1a over the directory, so that a second reading can tell whether it is still the same.
class DirectoryHash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001B3ULL;
    }
    void add(const PackDirectoryEntry& record) {
        const auto bytes = encodeDirectoryEntry(record);
        add(bytes.data(), bytes.size());
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ULL;
};

/// Why a read of the pack `pack` through `input` failed: PackUnreadable with the system's reason
/// where it gave one, otherwise PackChanged, as the pack ended sooner than it did.
PackFailure packReadFailure(const std::filesystem::path& pack, const InputFile& input);
/// The same for the replacement file `file`: ReplacementUnreadable or ReplacementChanged.
PackFailure replacementReadFailure(const std::filesystem::path& file, const InputFile& input);

/// Opens the pack at `pack`; an empty path stands for a pack of no entries, held in memory,
/// from which a new pack is made.
Opened<InputFile> openPackSource(FileSystem& fileSystem, const std::filesystem::path& pack);

/// What a new pack written from an existing one and a set of changes will hold: the pack's
/// directory and every new file read and checked, and where each byte of the original goes.
/// Reads, never writes.
class PackPlan {
public:
    /// A replacement that changes its entry, or an addition (index past the old entries).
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
        std::vector<std::size_t> members; ///< Indices into planned(), in writing order.
    };

    /// The pack's length and directory as a plan read them, to tell whether it changed since.
    struct PackState {
        std::int64_t size = 0;
        std::uint64_t directoryHash = 0;
        bool operator==(const PackState&) const = default;
    };

    /// Offsets of the original that are aligned to more than this are taken as aligned to it.
    static constexpr std::int64_t LargestAlignment = 4096;

    PackPlan(std::filesystem::path pack, FileSystem& fileSystem);

    /// Reads the pack's directory and every new file and works out the new layout. Returns why
    /// the pack cannot be written so, or nothing.
    std::optional<PackFailure> make(const PackChanges& changes);
    std::optional<PackFailure> make(const std::vector<Replacement>& replacements) {
        PackChanges changes;
        changes.replacements = replacements;
        return make(changes);
    }
    /// True once `make` succeeded.
    bool ready() const { return m_ready; }

    const std::filesystem::path& pack() const { return m_pack; }
    /// Each replacement asked for, in directory order.
    const std::vector<ReplacedEntry>& replaced() const { return m_replaced; }
    const std::vector<AddedEntry>& added() const { return m_added; }
    const std::vector<RemovedEntry>& removed() const { return m_removed; }
    const std::vector<RenamedEntry>& renamed() const { return m_renamed; }
    /// The new pack's length in bytes.
    std::int64_t newSize() const;
    PackState packState() const { return {m_packSize, m_directoryHash}; }
    std::int64_t packSize() const { return m_packSize; }
    /// Directory records read, terminator included.
    std::int32_t records() const { return m_records; }
    /// Of those, the entries before any terminator.
    std::int32_t entryRecords() const { return m_entryRecords; }
    std::int64_t directoryEnd() const { return m_directoryEnd; }
    /// The entry count the new pack starts with.
    std::int32_t newEntryCount() const { return m_newEntryCount; }
    /// Zero bytes after the new directory that keep the data after it aligned.
    std::int64_t directoryPadding() const { return m_directoryPadding; }
    /// Whether entry `index` is left out.
    bool isRemoved(std::int32_t index) const;
    /// The new name field of entry `index`, or null where it keeps its own.
    const std::array<char, EntryNameSize>* newName(std::int32_t index) const;
    /// The replacements that change their entries, by index, then the additions.
    const std::vector<Planned>& planned() const { return m_planned; }
    /// In the order of the original's bytes.
    const std::vector<Splice>& splices() const { return m_splices; }
    /// Where the original's byte at `offset`, outside every splice, lies in the new pack.
    std::int64_t newOffsetOf(std::int64_t offset) const;
    /// The replacement of entry `index` that changes it, or null.
    const Planned* findPlanned(std::int32_t index) const;

private:
    std::optional<PackFailure> checkRequest(const PackChanges& changes);
    std::optional<PackFailure> readDirectory(InputFile& pack, const PackChanges& changes);
    std::optional<PackFailure> checkAddition(Planned& planned);
    std::optional<PackFailure> checkReplacement(InputFile& pack, Planned& planned,
                                                ReplacedEntry& report);
    std::optional<PackFailure> layOut(InputFile& pack);
    /// Bytes of the original that replacements or removals change, in the order of the bytes.
    struct Group;
    std::optional<PackFailure> groupChanges(InputFile& pack, std::vector<Group>& groups) const;
    PackFailure packFailure(PackFailureKind kind, std::int32_t entry = 0,
                            std::int32_t otherEntry = 0) const;

    std::filesystem::path m_pack;
    FileSystem& m_fileSystem;
    bool m_ready = false;
    std::int64_t m_packSize = 0;
    std::int32_t m_records = 0;
    std::int32_t m_entryRecords = 0;
    std::int64_t m_directoryEnd = 0;
    std::int64_t m_alignment = LargestAlignment;
    std::int64_t m_lowestOffset = 0;
    std::int64_t m_highestOffset = 0;
    std::uint64_t m_directoryHash = 0;
    std::vector<Planned> m_planned;
    std::vector<Splice> m_splices;
    std::vector<ReplacedEntry> m_replaced;
    std::vector<AddedEntry> m_added;
    std::vector<RemovedEntry> m_removed;
    std::vector<RenamedEntry> m_renamed;
    std::vector<std::int32_t> m_removals;             ///< Sorted.
    std::vector<PackDirectoryEntry> m_removedRecords; ///< As m_removed.
    std::vector<std::pair<std::int32_t, std::array<char, EntryNameSize>>> m_newNames; ///< Sorted.
    std::int32_t m_newEntryCount = 0;
    std::int64_t m_directoryPadding = 0;
    std::int64_t m_directoryShift = 0;
    bool m_anyData = false;
    bool m_describeAdditions = true;
    std::vector<char> m_compareBuffer;
};

} // namespace echorift
