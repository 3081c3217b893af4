#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace echorift {

/// The value of `digits` when it is one or more ASCII decimal digits and nothing else. Leading
/// zeros are plain zeros ("010" is 10, never octal); no sign, space, point or prefix is taken.
/// A value too large for 64 bits gives the largest 64-bit value.
std::optional<std::uint64_t> decimalValue(std::string_view digits);
std::optional<std::uint64_t> decimalValue(std::u16string_view digits);

} // namespace echorift
