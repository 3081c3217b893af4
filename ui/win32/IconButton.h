#pragma once

#include <string_view>

#include <windows.h>

namespace echorift {

/// A push button that shows the program's icon above its caption, drawn by the window it is on:
/// that window hands it WM_DRAWITEM.
class IconButton final {
public:
    IconButton() = default;
    ~IconButton();
    IconButton(const IconButton&) = delete;
    IconButton& operator=(const IconButton&) = delete;

    /// Creates the button on `parent` with identifier `id`, next in the tab order.
    void create(HWND parent, std::wstring_view caption, int id);
    HWND window() const { return m_window; }

    /// Takes the icon at `dpi`'s size; the caption is drawn in the button's own font.
    void applyDpi(UINT dpi);

    /// The height that shows the icon above a caption line of `line` pixels at `dpi`.
    static int neededHeight(int line, UINT dpi);

    /// Draws the button as WM_DRAWITEM asks.
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    HWND m_window = nullptr;
    HICON m_icon = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
};

} // namespace echorift
