#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// What the system says of the folders an output folder may be offered in, native paths.
struct OutputFolderPlaces {
    std::u16string programFolder;
    bool programFolderWritable = false;
    /// Where installed programs live: the per-user and system programs folders, or `/usr`.
    std::vector<std::u16string> programsFolders;
    std::u16string musicFolder; ///< The user's music folder; empty where there is none.
    std::u16string homeFolder;
    char16_t separator = u'/';    ///< The system's path separator.
    bool caseInsensitive = false; ///< Whether the system's paths ignore ASCII case.
};

/// Whether `path` is `folder` or lies below it.
bool isInsideFolder(std::u16string_view path, std::u16string_view folder,
                    bool caseInsensitive = false);

/// The output folder a window offers before the user chooses one. An installed program's
/// folder is no place for the user's files (an uninstall leaves them behind): for it, the
/// "Echorift" folder in the user's music folder, or else in the home folder. A copy unpacked
/// anywhere else offers its own folder, or the home folder where that cannot be written.
std::u16string defaultOutputFolder(const OutputFolderPlaces& places);

} // namespace echorift
