#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// What the extract command finds at the pack path before it starts a run.
enum class PackCheck {
    Ready,   ///< A file (of any kind, never a folder) with data.
    NoPath,  ///< The path is empty.
    Missing, ///< Nothing is there, or the system cannot tell what is.
    Folder,  ///< A folder is there.
    NoData,  ///< The file is empty, or is no file whose size can be told (a device, a pipe).
};

/// A check's value and the system's reason for it: for Missing, why nothing is found there; for
/// Folder, the reason opening a folder as a pack gives. Empty for the others.
struct PackCheckResult {
    PackCheck check = PackCheck::NoPath;
    std::error_code error;
};

/// Checks exactly the path `src`, without wildcards, in one look that opens nothing.
PackCheckResult checkPack(std::u16string_view src, FileSystem& fileSystem);

/// The message box text for a check that did not pass. A folder is told as a missing pack is.
std::u16string_view packCheckMessage(PackCheck check);

} // namespace echorift
