#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace echorift {

/// The longest path a path field takes: the longest the system allows, whatever its source.
inline constexpr int PathFieldLength = 32767;

/// The text without its leading and trailing spaces; tabs and every other character stay.
std::u16string trimSpaces(std::u16string_view text);

/// True for the keys that the skip count's field discards: the letters A to Z and a to z.
bool isDiscardedKey(char16_t typed);

/// The skip count's text as a 16-bit signed number: a decimal number with optional spaces around
/// it, an optional sign and an optional fraction, rounded half to even ("2.5" gives 2, "3.5"
/// gives 4). Nothing when the text is no such number or lies outside -32768 to 32767.
std::optional<std::int16_t> skipCountFromText(std::u16string_view text);

/// The path a drop of a file list puts into a field: its first path, trimmed of spaces; empty
/// when there is none or nothing is left.
std::u16string droppedFilePath(std::span<const std::u16string> paths);

} // namespace echorift
