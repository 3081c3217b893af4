#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace echorift {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");

/// Shared window logic speaks UTF-16 as char16_t, the Windows API as wchar_t.
inline std::wstring toWide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string toU16(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

/// UTF-8 text as the core holds paths and messages.
std::string utf8FromWide(std::wstring_view text);
std::wstring wideFromUtf8(std::string_view text);

/// The whole text of a window or control.
std::wstring windowText(HWND window);

} // namespace echorift
