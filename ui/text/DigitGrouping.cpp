/*
 * Writes a 64-bit integer in decimal with a comma between each group of three digits, building the
 * digits backwards and then reversing them.
 */
#include "ui/text/DigitGrouping.h"

namespace echorift {

std::u16string groupedDigits(std::int64_t number) {
    // Unsigned, so that the smallest number keeps its magnitude.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::u16string reversed;
    int digits = 0;
    // The do loop still writes one digit for 0. 1234567 is built as "765,432,1" and returned as
    // "1,234,567".
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(u',');
        reversed.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (number < 0)
        reversed.push_back(u'-');
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace echorift
