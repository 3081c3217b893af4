#pragma once

#include "pack/PackWriter.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <string>
#include <vector>

namespace echorift {

/// What a folder of edited files comes to for a pack.
struct FolderMatch {
    std::vector<Replacement> replacements; ///< In directory order.
    std::vector<std::string> ignored;      ///< UTF-8 names of files that match no entry, sorted.
    std::string failure;                   ///< Why nothing could be matched; empty when it could.
};

/// Takes each file of `folder` (a regular file, or a link to one), as `fileSystem` lists it, for
/// the entry whose output extraction gives that name: a RIFF entry whose name is a safe output
/// name; of entries that share a name, the last one, whose output extraction leaves in the end.
FolderMatch matchReplacementFolder(const std::filesystem::path& pack,
                                   const std::filesystem::path& folder,
                                   FileSystem& fileSystem = localFileSystem());

} // namespace echorift
