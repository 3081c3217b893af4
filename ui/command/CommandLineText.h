#pragma once

#include <string>
#include <string_view>

namespace echorift {

/// What follows the program's name and the blanks after it in a Windows command line: the pack
/// path, neither split nor unquoted.
std::u16string argumentTextOfCommandLine(std::u16string_view commandLine);

} // namespace echorift
