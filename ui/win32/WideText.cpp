/*
 * Converts text between UTF-16 and UTF-8 with the Windows code-page calls and reads a window's
 * text; each conversion first asks for the size, then converts into a string of exactly that size.
 */
#include "ui/win32/WideText.h"

#include <climits>

namespace echorift {
namespace {

// Clamps a size to the int that the conversion calls take, so text beyond INT_MAX units is left
// out rather than passed as a negative length.
int lengthOf(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

} // namespace

std::string utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = lengthOf(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int length = lengthOf(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), units);
    return out;
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    // The copy can be shorter than the reported length, and a result of 0 leaves an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace echorift
