#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// Which trailing separator an output folder loses.
enum class SeparatorRules {
    Windows, ///< A backslash only.
    Posix,   ///< A slash only: a backslash is part of a folder's name there.
};

#ifdef _WIN32
inline constexpr SeparatorRules HostSeparatorRules = SeparatorRules::Windows;
#else
inline constexpr SeparatorRules HostSeparatorRules = SeparatorRules::Posix;
#endif

/// The output folder of a run: the text trimmed of spaces, `ownFolder` when nothing is left,
/// then one trailing separator removed.
std::u16string normaliseOutputFolder(std::u16string_view text, std::u16string_view ownFolder,
                                     SeparatorRules rules = HostSeparatorRules);

} // namespace echorift
