#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// The text with every full-width digit ("０" to "９", as an input method types them) replaced
/// by its ASCII digit; everything else stays.
std::u16string withAsciiDigits(std::u16string_view text);

} // namespace echorift
