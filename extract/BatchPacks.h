#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <system_error>
#include <vector>

namespace echorift {

/// One pack of a batch and where its outputs go.
struct BatchPack {
    std::string path;   ///< The pack as found: the path given, or the folder given joined with
                        ///< the pack's path below it; UTF-8.
    std::string OutDir; ///< The folder its outputs go into, UTF-8.
};

/// A folder given that could not be searched, or that holds no pack.
struct FolderProblem {
    std::string folder;    ///< As given, UTF-8.
    std::error_code error; ///< Why it could not be read; empty when it holds no pack.
};

/// What the paths given name.
struct PackSearch {
    std::vector<BatchPack> packs;
    std::vector<FolderProblem> problems;
};

/// The packs that `paths` (UTF-8) name on `fileSystem`, for outputs below `OutDir`. A path that
/// is not a folder is a pack. A folder gives its files ending in ".fpk" (any case), sorted by
/// name, and with `recursive` those of its subfolders too; links to folders are not followed. One
/// pack given alone writes into `OutDir` itself; otherwise each pack writes into `OutDir/<its path
/// below the folder given, or its name when given itself, less ".fpk">`, with " (2)", " (3)"...
/// added where two packs would meet in one folder (letters' case not counting). A pack found twice
/// (one file, whatever the path to it) is taken once.
PackSearch findPacks(const std::vector<std::string>& paths, const std::string& OutDir,
                     bool recursive, FileSystem& fileSystem = localFileSystem());

} // namespace echorift
