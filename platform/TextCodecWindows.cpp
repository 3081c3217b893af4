/*
 * Converts between code page 932 bytes and UTF-8 through the Windows conversion calls, passing
 * through UTF-16 both ways. Decoding turns each bad byte into one U+FFFD and clears the valid
 * flag. Encoding refuses invalid UTF-8 and any character that would need the default character.
 */
#include "platform/TextCodec.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace echorift {
namespace {

constexpr UINT Cp932 = 932;
constexpr wchar_t ReplacementCharacter = 0xFFFD;

std::string utf8FromWide(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int wideSize = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, text.data(), size, nullptr, nullptr);
    return text;
}

} // namespace

DecodedText decodeCp932(std::string_view bytes) {
    DecodedText result;
    std::wstring wide;
    wide.reserve(bytes.size());
    // Character by character, so that a bad byte costs one replacement character and the
    // characters around it still come through the system's own table.
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<BYTE>(bytes[at]);
        // A lead byte at the very end has no trail byte, so it is tried alone, fails and becomes a
        // replacement.
        const int length = IsDBCSLeadByteEx(Cp932, lead) && at + 1 < bytes.size() ? 2 : 1;
        wchar_t character[2];
        const int converted = MultiByteToWideChar(Cp932, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                                  length, character, 2);
        if (converted > 0) {
            wide.append(character, static_cast<std::size_t>(converted));
            at += static_cast<std::size_t>(length);
        } else {
            wide.push_back(ReplacementCharacter);
            result.valid = false;
            ++at;
        }
    }
    result.utf8 = utf8FromWide(wide);
    return result;
}

std::optional<std::string> encodeCp932(std::string_view utf8) {
    // Returns early because the conversion calls fail on a zero length.
    if (utf8.empty())
        return std::string();
    const int utf8Size = static_cast<int>(utf8.size());
    const int wideSize =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Size, nullptr, 0);
    if (wideSize <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8Size, wide.data(),
                        wideSize);
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS keeps a near character from standing in, and usedDefault reports any
    // character that has no form.
    const int size = WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize,
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, bytes.data(), size,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

} // namespace echorift
