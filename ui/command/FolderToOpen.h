#pragma once

#include "platform/FileSystem.h"
#include "ui/command/OutputFolder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace echorift {

/// The folder that "open the output folder" shows: the folder a run would write into for the
/// folder field's `text` (`defaultFolder` when it is empty), as a path the shell can open, so
/// a drive ("D:") or the root becomes "D:\" or "/". Nothing while that folder does not exist.
std::optional<std::u16string>
folderToOpen(std::u16string_view text, std::u16string_view defaultFolder,
             const std::function<bool(const std::u16string&)>& folderExists,
             SeparatorRules rules = HostSeparatorRules);
/// The same, with `fileSystem` telling whether the folder is there.
std::optional<std::u16string>
folderToOpen(std::u16string_view text, std::u16string_view defaultFolder, FileSystem& fileSystem);

} // namespace echorift
