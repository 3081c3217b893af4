#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace echorift {

/// How the listing is written.
enum class ListFormat { Text, Json };

/// Lists every directory record of the pack at `packPath` (UTF-8) up to the end of the
/// directory on `out`; a failure message goes to `err`. Returns the exit status.
int runList(const std::string& packPath, ListFormat format, std::ostream& out, std::ostream& err);

/// Said of a folder given that holds no pack.
inline constexpr char NoPackInFolderMessage[] = "no pack (*.fpk) in this folder";

/// Lists the packs that `paths` name (as findPacks finds them); one pack given alone as
/// runList does. Text: each pack's listing under its path. JSON: the one document
/// {"packs": [{"path", "entryCount", "entries", "terminator"}, ...]}, whole or absent.
int runListMany(const std::vector<std::string>& paths, bool recursive, ListFormat format,
                std::ostream& out, std::ostream& err);

} // namespace echorift
