#include "extract/BatchPacks.h"

#include "platform/Utf8Path.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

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
bool searchFolder(FileSystem& fileSystem, const fs::path& folder, const fs::path& below,
                  bool recursive, std::vector<FoundPack>& found, std::error_code& error) {
    FolderListing listing = fileSystem.listFolder(folder);
    if (listing.error) {
        error = listing.error;
        return false;
    }
    std::vector<FolderEntry>& entries = listing.entries;
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return utf8FromPath(a.name) < utf8FromPath(b.name);
    });
    for (const FolderEntry& entry : entries) {
        // A link to a folder is no Folder, so that no loop can be walked into.
        if (entry.kind == EntryKind::Folder) {
            if (recursive && !searchFolder(fileSystem, folder / entry.name, below / entry.name,
                                           recursive, found, error))
                return false;
        } else if (entry.kind == EntryKind::File && hasPackExtension(entry.name)) {
            found.push_back({folder / entry.name, withoutPackExtension(below / entry.name)});
        }
    }
    return true;
}

/// The packs taken so far: by their file's identity, or by their path where the file has none
/// (a pack that is not there).
class PacksTaken {
public:
    explicit PacksTaken(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

    /// True the first time that the file at `path` comes.
    bool insert(const fs::path& path) {
        if (const std::optional<FileIdentity> identity = m_fileSystem.identify(path).identity)
            return m_files.insert({identity->volume, identity->file}).second;
        return m_paths.insert(utf8FromPath(path.lexically_normal())).second;
    }

private:
    FileSystem& m_fileSystem;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_files;
    std::set<std::string> m_paths;
};

} // namespace

PackSearch findPacks(const std::vector<std::string>& paths, const std::string& OutDir,
                     bool recursive, FileSystem& fileSystem) {
    PackSearch search;
    std::vector<FoundPack> found;
    bool anyFolder = false;
    for (const std::string& given : paths) {
        const fs::path path = pathFromUtf8(given);
        if (fileSystem.identify(path).kind != PathKind::Directory) {
            found.push_back({path, withoutPackExtension(path.filename())});
            continue;
        }
        anyFolder = true;
        const std::size_t before = found.size();
        std::error_code error;
        if (!searchFolder(fileSystem, path, {}, recursive, found, error) || found.size() == before)
            search.problems.push_back({given, error});
    }

    const bool alone = found.size() == 1 && paths.size() == 1 && !anyFolder;
    PacksTaken packsTaken(fileSystem);
    std::set<std::string> foldersTaken;
    for (const FoundPack& pack : found) {
        if (!packsTaken.insert(pack.path))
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
