/*
 * Matches a folder's plain files to pack entries by walking the pack's directory. An entry is
 * taken only if its display name equals a file's name, passes the output-name rules and holds RIFF
 * data. An unreadable folder or pack sets `failure` and returns no matches.
 */
#include "extract/ReplacementFolder.h"

#include "extract/OutputName.h"
#include "pack/DirectoryWalk.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <map>

namespace echorift {

FolderMatch matchReplacementFolder(const std::filesystem::path& pack,
                                   const std::filesystem::path& folder, FileSystem& fileSystem) {
    FolderMatch match;
    const FolderListing listing = fileSystem.listFolder(folder);
    if (listing.error) {
        match.failure = utf8FromPath(folder) + ": cannot be read as a folder";
        return match;
    }
    // Keyed by UTF-8 name, so the loop below visits files in sorted order and `ignored` comes out
    // sorted.
    std::map<std::string, std::filesystem::path> files;
    for (const FolderEntry& entry : listing.entries)
        if (entry.kind == EntryKind::File)
            files.emplace(utf8FromPath(entry.name), folder / entry.name);

    const std::unique_ptr<InputFile> file = fileSystem.openForReading(pack).file;
    if (!file) {
        match.failure = utf8FromPath(pack) + ": cannot be opened";
        return match;
    }
    std::map<std::string, std::int32_t> chosen;
    DirectoryWalk walk(*file);
    walk.start();
    for (DirectoryStep step = walk.next(); step.kind == DirectoryStep::Kind::Entry;
         step = walk.next()) {
        const DisplayName name = displayName(step.record);
        // The cheap name checks come first, so only a candidate entry's data is read.
        if (!files.contains(name.utf8) || !outputNameRefusal(name.utf8, name.valid).empty())
            continue;
        if (walk.readEntryData(step.record) == EntryData::Riff)
            chosen[name.utf8] = step.index;
    }

    for (const auto& [name, path] : files) {
        const auto entry = chosen.find(name);
        if (entry == chosen.end())
            match.ignored.push_back(name);
        else
            match.replacements.push_back({entry->second, path});
    }
    // Files were visited by name, so the replacements are re-sorted by entry index into directory
    // order.
    std::sort(match.replacements.begin(), match.replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.index < b.index; });
    return match;
}

} // namespace echorift
