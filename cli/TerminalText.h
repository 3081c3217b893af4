#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace echorift {

/// `utf8` safe to print on a terminal: C0 controls and DEL become "\x1b" and the like,
/// C1 controls (U+0080 to U+009F) "\u009b" and the like; everything else stays as it is.
std::string escapeControls(std::string_view utf8);

/// A failure as GNU tools tell one on stderr, line break included:
/// "echorift-cli: <file>: <message> (<system's reason>)"; without a file or a reason, without
/// their parts.
std::string failureLine(std::string_view file, std::string_view message,
                        const std::error_code& error);

} // namespace echorift
