#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// Which file system's rules a name must also satisfy.
enum class NameRules { Posix, Windows };

#ifdef _WIN32
inline constexpr NameRules HostNameRules = NameRules::Windows;
#else
inline constexpr NameRules HostNameRules = NameRules::Posix;
#endif

/// Why an entry's display name cannot be an output file name; empty when it can.
/// `utf8` is the decoded name; `validCp932` says whether its bytes decoded cleanly.
std::string outputNameRefusal(std::string_view utf8, bool validCp932,
                              NameRules rules = HostNameRules);

} // namespace echorift
