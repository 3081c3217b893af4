/*
 * Helpers for text fields on plain UTF-16 strings: trimming of spaces, the skip count's key filter
 * and parser, and the path taken from a drop. skipCountFromText and droppedFilePath both trim
 * through trimSpaces first, so spaces around a number or a dropped path never matter.
 */
#include "FieldText.h"

#include <algorithm>
#include <limits>

namespace echorift {

std::u16string trimSpaces(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    // Only U+0020 counts as a space, so text made only of spaces gives an empty string.
    if (first == std::u16string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

bool isDiscardedKey(char16_t typed) {
    return (typed >= u'A' && typed <= u'Z') || (typed >= u'a' && typed <= u'z');
}

std::optional<std::int16_t> skipCountFromText(std::u16string_view text) {
    const std::u16string number = trimSpaces(text);
    const auto digitAt = [&number](std::size_t at) {
        const char16_t code = at < number.size() ? number[at] : u'\0';
        return code >= u'0' && code <= u'9' ? code - u'0' : -1;
    };

    std::size_t at = 0;
    bool negative = false;
    if (at < number.size() && (number[at] == u'+' || number[at] == u'-')) {
        negative = number[at] == u'-';
        ++at;
    }

    // Anything from this on is out of range anyway; capping keeps long pasted text harmless.
    constexpr std::int64_t Capped = 1'000'000;
    std::int64_t whole = 0;
    int digits = 0;
    for (; digitAt(at) >= 0; ++at, ++digits)
        whole = std::min<std::int64_t>(whole * 10 + digitAt(at), Capped);

    int firstFraction = 0;
    bool laterFraction = false;
    if (at < number.size() && number[at] == u'.') {
        // The pre-increment steps past the dot before the first test, so "5." is a number with one
        // digit and so is ".5".
        for (int place = 0; digitAt(++at) >= 0; ++place, ++digits) {
            if (place == 0)
                firstFraction = digitAt(at);
            else
                laterFraction = laterFraction || digitAt(at) != 0;
        }
    }
    // Rejects trailing characters and texts without a single digit, such as "", "+" or ".".
    if (at != number.size() || digits == 0)
        return std::nullopt;

    const bool half = firstFraction == 5 && !laterFraction;
    // Rounds half to even on the whole part: "2.5" stays 2, "3.5" becomes 4, "2.51" becomes 3.
    if (firstFraction > 5 || (firstFraction == 5 && laterFraction) || (half && whole % 2 != 0))
        ++whole;
    // The sign comes after rounding, so rounding is symmetric: "-2.6" gives -3.
    const std::int64_t value = negative ? -whole : whole;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::u16string droppedFilePath(std::span<const std::u16string> paths) {
    return paths.empty() ? std::u16string() : trimSpaces(paths.front());
}

} // namespace echorift
