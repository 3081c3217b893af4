#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// `utf8` safe to print on a terminal: C0 controls and DEL become "\x1b" and the like,
/// C1 controls (U+0080 to U+009F) "\u009b" and the like; everything else stays as it is.
std::string escapeControls(std::string_view utf8);

} // namespace echorift
