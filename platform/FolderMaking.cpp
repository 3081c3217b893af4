// Making and taking away the folders of a path, on any file system, through its calls for one
// folder.
#include "platform/FileSystem.h"

#include <algorithm>

namespace echorift {

namespace fs = std::filesystem;

MadeFolders FileSystem::makeFolders(const fs::path& folder) {
    MadeFolders result;
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        if (inspect(at).kind != PathKind::Missing)
            break;
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    std::reverse(missing.begin(), missing.end());
    for (const fs::path& at : missing) {
        if (const std::error_code error = makeFolder(at)) {
            // Made meanwhile by another: there all the same, but not this call's to take away.
            if (identify(at).kind == PathKind::Directory)
                continue;
            result.error = error;
            result.failedFolder = at;
            return result;
        }
        result.made.push_back(at);
    }
    if (!missing.empty())
        return result;
    const FileFacts facts = identify(folder);
    if (facts.kind == PathKind::Directory)
        return result;
    // The folder exists as something else, or as a link to nothing: say so as the system would.
    result.error = facts.kind == PathKind::Unknown
                       ? facts.error
                       : std::make_error_code(std::errc::not_a_directory);
    result.failedFolder = folder;
    return result;
}

void FileSystem::removeEmptyFolders(const std::vector<fs::path>& made) {
    for (auto at = made.rbegin(); at != made.rend(); ++at)
        if (removeEmptyFolder(*at))
            return;
}

} // namespace echorift
