#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace echorift {

/// Why a pack cannot be planned or written. Each front end words every kind in its own
/// language; the file and the system's reason come with it.
enum class PackFailureKind {
    // The pack, while the plan reads it.
    PackUnopenable,      ///< The pack cannot be opened.
    PackUnreadable,      ///< Reading the pack failed (also while it is written out).
    PackTooShort,        ///< Too short to hold an entry count.
    DirectoryCut,        ///< The directory runs past the end of the pack.
    EntryOutsidePack,    ///< `entry`'s record points outside the pack.
    NoSuchEntry,         ///< The pack has no entry `entry` (before its terminator).
    DataInsideDirectory, ///< An entry's data lies inside the directory, so nothing can move.
    EntriesOverlap,      ///< `entry` and `otherEntry`, both replaced, overlap in part.
    EntrySharesPart,     ///< `entry` shares part of its data with the replaced `otherEntry`.
    OffsetTooLarge,      ///< The new pack needs an offset beyond the largest (for `entry`, if set).
    // What the plan is asked for.
    EntryGivenTwice, ///< `entry` is given more than once, or removed and changed too.
    NameEmpty,       ///< The name for `file` (or entry `entry`) is empty.
    NameNotCp932,    ///< The name for `file` (or entry `entry`) has no CP932 form.
    NameTooLong,     ///< The name for `file` (or entry `entry`) takes `count` bytes, over 16.
    NamesAlike,      ///< `file` would be named as `otherFile` is.
    // A folder a new pack is made from.
    FolderUnreadable, ///< The folder `file` cannot be listed.
    OrderUnreadable,  ///< The order list `file` cannot be read.
    OrderNameMissing, ///< The order list names `file`, which the folder does not hold.
    // A replacement file, as the plan checks it or the write copies it.
    ReplacementUnopenable, ///< It cannot be opened.
    ReplacementUnreadable, ///< Reading it failed.
    ReplacementEmpty,      ///< It holds no bytes.
    ReplacementTooLarge,   ///< It is larger than an entry can be.
    ReplacementNotWave,    ///< It is no RIFF/WAVE file (nor, for a new pack, asked to be any).
    ReplacementChanged,    ///< Its size changed after the plan.
    // The write.
    NothingPlanned,            ///< Written before a plan succeeded.
    DestinationReadOnly,       ///< The destination is a read-only file, which stays.
    DestinationIsFolder,       ///< The destination is a folder.
    DestinationNotReplaceable, ///< The destination is no plain file, or cannot be replaced.
    DestinationIsThePack,      ///< The destination is the pack, not asked to be replaced.
    FolderUnwritable,          ///< No new file can be made in the destination's folder.
    PackChanged,               ///< The pack's size or directory changed since the plan.
    Unwritten,                 ///< Writing the new pack failed (a full disk, say).
    Stopped,                   ///< The progress stopped the write before it was complete.
    NotPlaced,                 ///< The complete new pack could not be given its name.
    // Around the writer.
    OutOfMemory, ///< Memory ran out: never the writer's own, for a caller that catches it.
};

/// One failure of the pack writer: what failed, the file it concerns and the system's reason.
struct PackFailure {
    PackFailure() = default;
    PackFailure(PackFailureKind kind, std::filesystem::path file, std::error_code error = {},
                std::int32_t entry = 0, std::int32_t otherEntry = 0)
        : kind(kind), file(std::move(file)), error(error), entry(entry), otherEntry(otherEntry) {}

    PackFailureKind kind = PackFailureKind::NothingPlanned;
    std::filesystem::path file;      ///< The file it concerns; empty for none.
    std::error_code error;           ///< The system's reason; empty where the system gave none.
    std::int32_t entry = 0;          ///< The entry it concerns, from 1; 0 for none.
    std::int32_t otherEntry = 0;     ///< The second entry of a pair; 0 for none.
    std::int64_t count = 0;          ///< A count it tells, as a name's bytes; 0 for none.
    std::filesystem::path otherFile; ///< The second file of a pair; empty for none.

    bool operator==(const PackFailure&) const = default;
};

} // namespace echorift
