/*
 * Turns the text of the window's fields into values: spaces trimmed, letters filtered out of the
 * skip field, the skip count parsed, and the first dropped path taken. skipCountFromText splits
 * the trimmed text into a sign, whole digits and fraction digits. It caps the whole part, rounds
 * the magnitude half to even, applies the sign and checks the 16-bit range last.
 */
#include "ui/command/FieldText.h"

#include "platform/DecimalText.h"

#include <algorithm>
#include <limits>

namespace echorift {

std::u16string trimSpaces(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    // This cannot be npos, because the search above already found a character that is not a space.
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

bool isDiscardedKey(char16_t typed) {
    return (typed >= u'A' && typed <= u'Z') || (typed >= u'a' && typed <= u'z');
}

std::optional<std::int16_t> skipCountFromText(std::u16string_view text) {
    const std::u16string number = trimSpaces(text);
    std::u16string_view rest = number;
    const bool negative = !rest.empty() && rest.front() == u'-';
    if (!rest.empty() && (rest.front() == u'+' || rest.front() == u'-'))
        rest.remove_prefix(1);
    const std::size_t point = rest.find(u'.');
    const std::u16string_view wholeDigits = rest.substr(0, point);
    const std::u16string_view fractionDigits =
        point == std::u16string_view::npos ? std::u16string_view() : rest.substr(point + 1);
    // "", "+", "-" and "." give nothing, while "5." and ".5" are parsed.
    if (wholeDigits.empty() && fractionDigits.empty())
        return std::nullopt;

    const std::optional<std::uint64_t> whole =
        wholeDigits.empty() ? std::optional<std::uint64_t>(0) : decimalValue(wholeDigits);
    if (!whole || (!fractionDigits.empty() && !decimalValue(fractionDigits)))
        return std::nullopt;
    // Anything from this on is out of range anyway.
    constexpr std::int64_t Capped = 1'000'000;
    // The cap keeps the increment and the negation below from overflowing, and it still lies
    // outside the 16-bit range, so a huge number gives nothing.
    std::int64_t value = static_cast<std::int64_t>(std::min<std::uint64_t>(*whole, Capped));

    if (!fractionDigits.empty()) {
        const int firstFraction = fractionDigits.front() - u'0';
        // Any nonzero digit after the first fraction digit makes this true, so "2.50" still counts
        // as a half and "2.51" rounds up to 3.
        const bool laterFraction = decimalValue(fractionDigits.substr(1)).value_or(0) != 0;
        const bool half = firstFraction == 5 && !laterFraction;
        // Rounding acts on the magnitude before the sign, so "-3.5" gives -4 and "-2.5" gives -2.
        if (firstFraction > 5 || (firstFraction == 5 && laterFraction) || (half && value % 2 != 0))
            ++value;
    }
    if (negative)
        value = -value;
    // Checking after negation lets "-32768" pass, while "32768" fails.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Only spaces are trimmed, so tabs around the path stay.
std::u16string droppedFilePath(std::span<const std::u16string> paths) {
    return paths.empty() ? std::u16string() : trimSpaces(paths.front());
}

} // namespace echorift
