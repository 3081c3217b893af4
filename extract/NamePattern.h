#pragma once

#include <string_view>

namespace echorift {

/// Whether the whole of `text` matches `pattern`, character by character: `*` matches any run of
/// characters, `?` exactly one, everything else itself.
bool matchesNamePattern(std::u32string_view pattern, std::u32string_view text);

} // namespace echorift
