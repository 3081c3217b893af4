/*
 * Turns a run of ASCII digits, narrow or UTF-16, into an unsigned 64-bit value through one
 * template that both overloads share; an empty run or any other character gives nothing, and a
 * value past 64 bits stays at the largest.
 */
#include "platform/DecimalText.h"

#include <limits>

namespace echorift {
namespace {

template <typename Char> std::optional<std::uint64_t> valueOf(std::basic_string_view<Char> digits) {
    if (digits.empty())
        return std::nullopt;
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const Char code : digits) {
        if (code < Char('0') || code > Char('9'))
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(code - Char('0'));
        // Takes the new digit only where value * 10 + digit still fits, because the test is value
        // <= (Largest - digit) / 10. Once value is Largest it stays there, since Largest is above
        // that bound for every digit.
        value = value > (Largest - digit) / 10 ? Largest : value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<std::uint64_t> decimalValue(std::string_view digits) {
    return valueOf(digits);
}

std::optional<std::uint64_t> decimalValue(std::u16string_view digits) {
    return valueOf(digits);
}

} // namespace echorift
