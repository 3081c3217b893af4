#include "ui/command/FolderToOpen.h"

#include <filesystem>

namespace echorift {

std::optional<std::u16string>
folderToOpen(std::u16string_view text, std::u16string_view defaultFolder,
             const std::function<bool(const std::u16string&)>& folderExists, SeparatorRules rules) {
    std::u16string folder = normaliseOutputFolder(text, defaultFolder, rules);
    // The run joins the folder and a name with one separator; so does the shell's path here.
    if (folder.empty() || folder.back() == u':')
        folder += rules == SeparatorRules::Windows ? u'\\' : u'/';
    if (!folderExists(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::u16string>
folderToOpen(std::u16string_view text, std::u16string_view defaultFolder, FileSystem& fileSystem) {
    return folderToOpen(text, defaultFolder, [&fileSystem](const std::u16string& folder) {
        return fileSystem.identify(std::filesystem::path(folder)).kind == PathKind::Directory;
    });
}

} // namespace echorift
