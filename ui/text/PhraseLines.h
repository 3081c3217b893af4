#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// The widest line, in columns (a full-width character takes two), that both front ends' message
/// boxes show without wrapping it themselves.
inline constexpr int MessageLineColumns = 48;
/// The widest line of the main window's status line, in columns: its two lines fit in the
/// window's width.
inline constexpr int StatusLineColumns = 44;

/// `text` with every line wider than `columns` broken at its last phrase boundary that fits:
/// after "。", "、", "：" or a closing bracket, or before an opening bracket; only where there is
/// none, at a space, which is dropped. A message box then never breaks a word ("まし" / "た。"); a
/// line with no boundary that fits, such as a path, is left whole. Lines end at "\n" or "\r", kept
/// as they are.
std::u16string brokenAtPhrases(std::u16string_view text, int columns = MessageLineColumns);

} // namespace echorift
