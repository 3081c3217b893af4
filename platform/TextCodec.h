#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace echorift {

/// Text decoded from code page 932.
struct DecodedText {
    std::string utf8;  ///< Invalid bytes show as U+FFFD.
    bool valid = true; ///< False when any byte sequence was not valid CP932.
};

/// Decodes CP932 bytes (Shift-JIS with the Windows extensions) into UTF-8.
DecodedText decodeCp932(std::string_view bytes);

/// Encodes UTF-8 text into code page 932; nothing when a character has no CP932 form of its own
/// (no best fit stands in for it) or the text is not valid UTF-8.
std::optional<std::string> encodeCp932(std::string_view utf8);

} // namespace echorift
