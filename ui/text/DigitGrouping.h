#pragma once

#include <cstdint>
#include <string>

namespace echorift {

/// `number` in decimal with a comma between every three digits: "1,234,567", "-1,000", "12".
std::u16string groupedDigits(std::int64_t number);

} // namespace echorift
