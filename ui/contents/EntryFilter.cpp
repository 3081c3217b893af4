/*
 * Builds the contents filter. The typed text is trimmed and folded once, and each name, which the
 * caller folds the same way, is tested by a substring search, or by the name-pattern matcher over
 * code points when the text holds a wildcard. shownRows applies a filter to every name, and
 * filterCountText tells how many passed.
 */
#include "ui/contents/EntryFilter.h"

#include "extract/NamePattern.h"
#include "ui/text/DigitGrouping.h"

namespace echorift {
namespace {

char16_t folded(char16_t c) {
    // The full-width forms of ASCII (U+FF01 to U+FF5E) sit 0xFEE0 above it.
    if (c >= u'！' && c <= u'～')
        c = static_cast<char16_t>(c - 0xFEE0);
    // Full-width forms are folded first, so ＡＢ becomes AB and then ab.
    if (c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c - u'A' + u'a');
    return c;
}

std::u32string codePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one becomes one code point, so ? matches a whole
        // character outside the BMP; a lone surrogate is passed on as its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::u16string foldedForFilter(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        c = folded(c);
    return out;
}

EntryFilter::EntryFilter(std::u16string_view typed) {
    // Only ASCII spaces are trimmed; an all-space text leaves m_text empty, and the filter then
    // shows everything.
    const std::size_t first = typed.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return;
    m_text = foldedForFilter(typed.substr(first, typed.find_last_not_of(u' ') - first + 1));
    if (m_text.find_first_of(u"*?") != std::u16string::npos)
        m_pattern = codePoints(m_text);
}

bool EntryFilter::shows(std::u16string_view foldedName) const {
    if (m_text.empty())
        return true;
    if (m_pattern.empty())
        return foldedName.find(m_text) != std::u16string_view::npos;
    return matchesNamePattern(m_pattern, codePoints(foldedName));
}

std::vector<std::int32_t> shownRows(const std::vector<std::u16string>& foldedNames,
                                    const EntryFilter& filter) {
    std::vector<std::int32_t> rows;
    rows.reserve(foldedNames.size());
    for (std::size_t row = 0; row < foldedNames.size(); ++row)
        if (filter.shows(foldedNames[row]))
            rows.push_back(static_cast<std::int32_t>(row));
    return rows;
}

std::u16string filterCountText(std::int64_t shown, std::int64_t total) {
    return groupedDigits(shown) + u" / " + groupedDigits(total) + u" 項目";
}

} // namespace echorift
