/*
 * Chooses the output folder a window offers before the user picks one. isInsideFolder compares a
 * path against a folder character by character, treating either slash as the same separator and,
 * when asked, ASCII letters of either case as equal; a match only counts when it ends at a
 * separator boundary. defaultOutputFolder uses it to tell whether the program sits in one of the
 * programs folders, and from that picks a new folder in the music or home folder, the program
 * folder, or the home folder itself.
 */
#include "ui/command/DefaultOutputFolder.h"

#include <algorithm>

namespace echorift {
namespace {

constexpr std::u16string_view OwnFolderName = u"Echorift";

bool isSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Folding both slashes to '/' makes "C:\Apps" match "C:/Apps/x". Only A to Z are lowered, so any
// other case pair compares unequal.
char16_t folded(char16_t c, bool caseInsensitive) {
    if (isSeparator(c))
        return u'/';
    return caseInsensitive && c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The size check keeps a lone "/" root, but "C:\" trims to "C:".
std::u16string_view withoutTrailingSeparators(std::u16string_view path) {
    while (path.size() > 1 && isSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

std::u16string joined(std::u16string_view folder, char16_t separator) {
    std::u16string path(withoutTrailingSeparators(folder));
    // After trimming, only a one-character root still ends in a separator. For example,
    // "/home/a//" with '/' becomes "/home/a/Echorift".
    if (path.empty() || !isSeparator(path.back()))
        path += separator;
    return path + std::u16string(OwnFolderName);
}

} // namespace

bool isInsideFolder(std::u16string_view path, std::u16string_view folder, bool caseInsensitive) {
    folder = withoutTrailingSeparators(folder);
    // An empty folder, or one that trims to nothing, holds no path.
    if (folder.empty() || path.size() < folder.size())
        return false;
    const bool samePrefix =
        std::equal(folder.begin(), folder.end(), path.begin(), [&](char16_t a, char16_t b) {
            return folded(a, caseInsensitive) == folded(b, caseInsensitive);
        });
    // "/usr" holds "/usr/bin" but not "/usr2"; a root such as "/" holds everything.
    return samePrefix && (path.size() == folder.size() || isSeparator(folder.back()) ||
                          isSeparator(path[folder.size()]));
}

std::u16string defaultOutputFolder(const OutputFolderPlaces& places) {
    const bool installed =
        std::any_of(places.programsFolders.begin(), places.programsFolders.end(),
                    [&](const std::u16string& folder) {
                        return isInsideFolder(places.programFolder, folder, places.caseInsensitive);
                    });
    if (installed) {
        if (!places.musicFolder.empty())
            return joined(places.musicFolder, places.separator);
        if (!places.homeFolder.empty())
            return joined(places.homeFolder, places.separator);
    }
    // This is reached when the program is not installed, or when it is installed but has neither a
    // music nor a home folder. The home folder is returned as it is, without the own folder name
    // added.
    if (places.programFolderWritable || places.homeFolder.empty())
        return places.programFolder;
    return places.homeFolder;
}

} // namespace echorift
