#include "platform/FolderMaking.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace echorift {

namespace fs = std::filesystem;

namespace {

/// Makes one folder; false with the system's own error code when it cannot.
bool makeFolder(const fs::path& folder, std::error_code& error) {
#ifdef _WIN32
    // Windows' own code, so that its reason can be told in the user's language.
    if (CreateDirectoryW(folder.c_str(), nullptr))
        return true;
    error.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
#else
    return fs::create_directory(folder, error) || !error;
#endif
}

} // namespace

MadeFolders makeFolders(const fs::path& folder) {
    MadeFolders result;
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        if (fs::symlink_status(at, error).type() != fs::file_type::not_found)
            break;
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    std::reverse(missing.begin(), missing.end());
    for (const fs::path& at : missing) {
        if (!makeFolder(at, error)) {
            result.error = error;
            result.failedFolder = at;
            return result;
        }
        result.made.push_back(at);
    }
    if (!missing.empty() || fs::is_directory(folder, error))
        return result;
    // The folder exists as something else: say so as the system would.
    result.error = error ? error : std::make_error_code(std::errc::not_a_directory);
    result.failedFolder = folder;
    return result;
}

void removeEmptyFolders(const std::vector<fs::path>& made) {
    for (auto at = made.rbegin(); at != made.rend(); ++at) {
        std::error_code error;
        if (!fs::is_empty(*at, error) || error || !fs::remove(*at, error))
            return;
    }
}

} // namespace echorift
