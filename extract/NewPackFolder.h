#pragma once

#include "pack/PackFailure.h"
#include "pack/PackPlan.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace echorift {

/// One file of a folder as a new pack takes it.
struct NewPackFile {
    std::filesystem::path file;         ///< The folder's path and the file's name.
    std::string name;                   ///< The entry's name, UTF-8: the file's name.
    std::optional<PackFailure> refusal; ///< Why it cannot become an entry.
};

/// The files of a folder in the order a new pack holds them, each with its refusal, if any.
struct NewPackFolder {
    std::vector<NewPackFile> files;
    /// Names of the folder left out: folders, what is no file, files the order list leaves out.
    std::vector<std::string> ignored;
    /// Why the folder or the order list cannot be read; no files then.
    std::optional<PackFailure> failure;

    /// The first refusal of a file, or the failure; nothing when the pack can be made.
    std::optional<PackFailure> firstRefusal() const;
    /// The additions that make the pack.
    PackChanges changes(std::int64_t alignment, bool anyData) const;
    /// Whether any file is refused.
    bool refused() const;
};

/// Lists `folder` for a new pack: its files in the order of their names' bytes (as `ls` sorts
/// them in the C locale), or in the order of the names in `orderList` (one a line; UTF-8),
/// each checked as an entry: its name CP932 of at most 16 bytes and unlike every other's and,
/// with `checkData`, its data a RIFF/WAVE file unless `anyData`, which reads the files' first
/// bytes.
NewPackFolder listNewPackFolder(FileSystem& fileSystem, const std::filesystem::path& folder,
                                const std::filesystem::path& orderList = {}, bool anyData = false,
                                bool checkData = true);

} // namespace echorift
