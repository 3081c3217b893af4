#pragma once

#include <string>

namespace echorift {

/// The command line's argument text, everything after the program's name and the blanks that
/// follow it, neither split nor unquoted.
std::wstring programArgumentText();

/// The folder that holds the program, without a trailing backslash except for a drive's root.
std::wstring programFolder();

} // namespace echorift
