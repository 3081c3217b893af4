#include "extract/BatchPacks.h"

#include "platform/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace echorift {
namespace {

namespace fs = std::filesystem;

/// A pack found, with the folder below the output folder that it is meant for.
struct FoundPack {
    fs::path path;
    fs::path subfolder;
};

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

bool hasPackExtension(const fs::path& name) {
    return lowerAscii(utf8FromPath(name.extension())) == ".fpk";
}

/// `relative` less a final ".fpk"; a name that is nothing but the extension stays whole.
fs::path withoutPackExtension(const fs::path& relative) {
    if (!hasPackExtension(relative) || relative.stem().empty())
        return relative;
    fs::path result = relative;
    result.replace_extension();
    return result;
}

/// Adds the packs in `folder`, at `below` under the folder given, sorted by name; false with
/// `error` set when it cannot be read.
bool searchFolder(const fs::path& folder, const fs::path& below, bool recursive,
                  std::vector<FoundPack>& found, std::error_code& error) {
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error)
        return false;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return utf8FromPath(a.path().filename()) < utf8FromPath(b.path().filename());
    });
    for (const fs::directory_entry& entry : entries) {
        const fs::path name = entry.path().filename();
        std::error_code ignored;
        // A link to a folder is not followed, so that no loop can be walked into.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            if (recursive && !searchFolder(entry.path(), below / name, recursive, found, error))
                return false;
        } else if (hasPackExtension(name) && entry.is_regular_file(ignored)) {
            found.push_back({entry.path(), withoutPackExtension(below / name)});
        }
    }
    return true;
}

/// The text under which two paths count as one, whatever the case of their letters.
std::string identityOf(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return utf8FromPath(error ? path.lexically_normal() : canonical);
}

} // namespace

PackSearch findPacks(const std::vector<std::string>& paths, const std::string& OutDir,
                     bool recursive) {
    PackSearch search;
    std::vector<FoundPack> found;
    bool anyFolder = false;
    for (const std::string& given : paths) {
        const fs::path path = pathFromUtf8(given);
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            found.push_back({path, withoutPackExtension(path.filename())});
            continue;
        }
        anyFolder = true;
        const std::size_t before = found.size();
        if (!searchFolder(path, {}, recursive, found, error) || found.size() == before)
            search.problems.push_back({given, error});
    }

    const bool alone = found.size() == 1 && paths.size() == 1 && !anyFolder;
    std::set<std::string> packsTaken;
    std::set<std::string> foldersTaken;
    for (const FoundPack& pack : found) {
        if (!packsTaken.insert(identityOf(pack.path)).second)
            continue;
        if (alone) {
            search.packs.push_back({utf8FromPath(pack.path), OutDir});
            break;
        }
        const std::u8string generic = pack.subfolder.generic_u8string();
        const std::string base(generic.begin(), generic.end());
        std::string subfolder = base;
        for (int copy = 2; !foldersTaken.insert(lowerAscii(subfolder)).second; ++copy)
            subfolder = base + " (" + std::to_string(copy) + ")";
        const fs::path outDir = pathFromUtf8(OutDir) / pathFromUtf8(subfolder).make_preferred();
        search.packs.push_back({utf8FromPath(pack.path), utf8FromPath(outDir)});
    }
    return search;
}

} // namespace echorift
