/*
 * Builds the fonts that the windows use and measures text in them. Each measurement selects the
 * font into a screen device context for that call only. userInterfaceFont tests the system's
 * message font for Japanese glyphs and falls back to a Japanese face of the same height.
 */
#include "ui/win32/WindowFonts.h"

#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <cmath>

namespace echorift {
namespace {

/// A screen device context with `font` selected, for measuring.
class MeasuringContext {
public:
    // Keeps the font that was selected before, so that the destructor can put it back before it
    // releases the screen context.
    explicit MeasuringContext(HFONT font)
        : m_dc(GetDC(nullptr)), m_previous(SelectObject(m_dc, font)) {}
    ~MeasuringContext() {
        SelectObject(m_dc, m_previous);
        ReleaseDC(nullptr, m_dc);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

bool hasJapaneseLetters(HFONT font) {
    const MeasuringContext context(font);
    // "取" and "フ": a kanji and a katakana of the program's own captions.
    WORD glyphs[2] = {};
    // With GGI_MARK_NONEXISTING_GLYPHS a missing character comes back as 0xFFFF, so both glyphs
    // must differ from it, and the call must report both characters done.
    return GetGlyphIndicesW(context.get(), L"\u53D6\u30D5", 2, glyphs,
                            GGI_MARK_NONEXISTING_GLYPHS) == 2 &&
           glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF;
}

void setFaceName(LOGFONTW& font, std::u16string_view name) {
    // Longer names are cut to LF_FACESIZE - 1 characters, which leaves room for the ending NUL.
    const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.begin(), length, font.lfFaceName);
    font.lfFaceName[length] = L'\0';
}

} // namespace

FontHandle userInterfaceFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        // A negative height asks for that character height: 9 points at 144 dpi gives -MulDiv(9,
        // 144, 72) = -18 pixels.
        metrics.lfMessageFont.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
        metrics.lfMessageFont.lfCharSet = SHIFTJIS_CHARSET;
    }
    FontHandle font(CreateFontIndirectW(&metrics.lfMessageFont));
    if (font != nullptr && hasJapaneseLetters(font.get()))
        return font;
    // The copy keeps the height and weight of the system font, so only the face and the character
    // set change.
    LOGFONTW japanese = metrics.lfMessageFont;
    japanese.lfCharSet = SHIFTJIS_CHARSET;
    setFaceName(japanese, u"MS UI Gothic");
    return FontHandle(CreateFontIndirectW(&japanese));
}

FontHandle japaneseFont(double points, bool bold, bool underline, UINT dpi) {
    LOGFONTW font{};
    // Points become pixels: 12 points at 120 dpi is lround(20.0), so the height is -20.
    font.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    setFaceName(font, texts::JapaneseFont);
    return FontHandle(CreateFontIndirectW(&font));
}

int lineHeight(HFONT font) {
    const MeasuringContext context(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context.get(), &metrics);
    return metrics.tmHeight;
}

int textWidth(HFONT font, std::wstring_view text) {
    const MeasuringContext context(font);
    SIZE size{};
    GetTextExtentPoint32W(context.get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace echorift
