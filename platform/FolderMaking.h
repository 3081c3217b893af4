#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace echorift {

/// What makeFolders did: the folders it made, outermost first, and where it stopped.
struct MadeFolders {
    std::vector<std::filesystem::path> made;
    std::error_code error;              ///< Empty when the folder is there now.
    std::filesystem::path failedFolder; ///< The folder that could not be made.
};

/// Makes `folder` and every missing folder above it, as `mkdir -p` does. A path whose existing
/// part is a file, or a parent that cannot be written, stops it with the system's error.
MadeFolders makeFolders(const std::filesystem::path& folder);

/// Removes the folders of `made` that are still empty, innermost first; keeps the others.
void removeEmptyFolders(const std::vector<std::filesystem::path>& made);

} // namespace echorift
