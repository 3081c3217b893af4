#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace echorift {

/// A path from UTF-8 text, the same on every platform.
inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

/// The UTF-8 text of a path.
inline std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// UTF-8 text from a window's UTF-16 text, converted as a path's is.
inline std::string toUtf8(std::u16string_view text) {
    return utf8FromPath(std::filesystem::path(text));
}

/// A window's UTF-16 text from UTF-8 text, converted as a path's is.
inline std::u16string fromUtf8(std::string_view text) {
    return pathFromUtf8(text).u16string();
}

} // namespace echorift
