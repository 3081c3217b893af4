#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// What the extract command finds at the pack path before it starts a run.
enum class PackCheck {
    Ready,   ///< A file (of any kind, never a folder) with data.
    NoPath,  ///< The path is empty.
    Missing, ///< Nothing but a folder or nothing at all is there.
    NoData,  ///< The file is empty or its size cannot be read.
};

/// Checks exactly the path `src`, without wildcards.
PackCheck checkPack(std::u16string_view src);

/// The system's reason for opening no pack at `src`; empty when it opens.
std::error_code packOpenError(std::u16string_view src);

/// The message box text for a check that did not pass.
std::u16string_view packCheckMessage(PackCheck check);

} // namespace echorift
