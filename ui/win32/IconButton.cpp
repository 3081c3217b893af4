/*
 * Draws an owner-drawn push button with the program's icon centred above its caption, in the
 * button's theme style or the classic frame when no theme is open. applyDpi has to run before
 * draw, because draw uses the icon and the dots per inch that applyDpi last stored. neededHeight
 * sums the same icon, gap and line sizes that draw centres, so the parent can size the button to
 * fit. The icon is loaded again for each new DPI and destroyed whenever it is replaced, and once
 * more when the button is destroyed.
 */
#include "ui/win32/IconButton.h"

#include "ui/win32/ResourceIds.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowFonts.h"
#include "ui/win32/WindowHelpers.h"

#include <uxtheme.h>
#include <vsstyle.h>

#include <string>

namespace echorift {
namespace {

constexpr int IconSize = 32;
/// Between the icon and the caption, and around both, in pixels at 96 dots per inch.
constexpr int IconGap = 2;
constexpr int Margin = 8;

// WM_GETFONT returns null when the control uses the system font, and that null is then selected
// into the device context as it stands.
HFONT fontOf(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

} // namespace

IconButton::~IconButton() {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

// BS_OWNERDRAW leaves all painting to the parent, which must pass WM_DRAWITEM on to draw.
void IconButton::create(HWND parent, std::wstring_view caption, int id) {
    m_window = createControl(parent, L"BUTTON", std::wstring(caption).c_str(),
                             WS_TABSTOP | BS_OWNERDRAW, id);
}

void IconButton::applyDpi(UINT dpi) {
    m_dpi = dpi;
    // Drawn from the icon's own image of this size.
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
    const int size = scaledToDpi(IconSize, dpi);
    m_icon = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON, size, size, 0));
}

// Only one margin is added below the icon, gap and caption line; at 96 dpi, where the sizes stand
// as written, a 16-pixel line gives 32 + 2 + 16 + 8 = 58.
int IconButton::neededHeight(int line, UINT dpi) {
    return scaledToDpi(IconSize, dpi) + scaledToDpi(IconGap, dpi) + line + scaledToDpi(Margin, dpi);
}

void IconButton::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    // OpenThemeData returns null when visual styles are off, and the classic DrawFrameControl
    // frame is drawn instead.
    if (const HTHEME theme = OpenThemeData(item.hwndItem, L"BUTTON")) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
        // The parent's background goes down first, so the transparent corners of the themed button
        // show the parent and not stale pixels.
        DrawThemeParentBackground(item.hwndItem, dc, &area);
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &area, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &area, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) |
                             (disabled ? DFCS_INACTIVE : 0));
    }

    const HFONT font = fontOf(item.hwndItem);
    const int icon = scaledToDpi(IconSize, m_dpi);
    const int line = lineHeight(font);
    const int gap = scaledToDpi(IconGap, m_dpi);
    const int shift = pressed ? scaledToDpi(1, m_dpi) : 0;
    // The icon, gap and caption line are centred as one block; in a 58-pixel-high button with a
    // 32-pixel icon, a 2-pixel gap and a 16-pixel line, the block starts 4 pixels down, one scaled
    // pixel lower while pressed.
    const int top = area.top + (area.bottom - area.top - icon - gap - line) / 2 + shift;
    const int left = area.left + (area.right - area.left - icon) / 2 + shift;
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_icon), 0, left, top, icon, icon,
               DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));

    const std::wstring caption = windowText(item.hwndItem);
    // The caption spans the whole width, so DT_CENTER centres it under the icon; its right edge
    // moves with the pressed shift.
    RECT text{area.left, top + icon + gap, area.right + shift, top + icon + gap + line};
    const HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font that was selected before is put back, because the device context belongs to the
    // control.
    SelectObject(dc, previous);

    // The focus rectangle is skipped when the system hides keyboard cues, even though the button
    // has focus.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        const int inset = scaledToDpi(3, m_dpi);
        InflateRect(&area, -inset, -inset);
        DrawFocusRect(dc, &area);
    }
}

} // namespace echorift
