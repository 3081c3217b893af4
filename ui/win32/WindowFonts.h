#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include <windows.h>

namespace echorift {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

/// The system's font for dialogs and messages at `dpi`; a Japanese user-interface font of the
/// same height where that font has no Japanese letters.
FontHandle userInterfaceFont(UINT dpi);

/// "ＭＳ Ｐゴシック" with the Shift-JIS character set at `points` and `dpi`; where it is not
/// installed the system's font mapper picks a Japanese font for that character set.
FontHandle japaneseFont(double points, bool bold, bool underline, UINT dpi);

/// The height of one line of `font`, in pixels.
int lineHeight(HFONT font);

/// The width of `text` in `font`, in pixels.
int textWidth(HFONT font, std::wstring_view text);

} // namespace echorift
