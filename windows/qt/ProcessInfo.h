#pragma once

#include <QString>

namespace echorift {

/// The command line's argument text, everything after the program's name, neither split nor
/// unquoted. On POSIX systems, where the shell has split it already, the arguments joined by
/// single spaces.
QString programArgumentText();

/// The folder that holds the program, in native form, without a trailing separator except for
/// a root folder.
QString programFolder();

} // namespace echorift
