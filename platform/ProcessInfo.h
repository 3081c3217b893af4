#pragma once

#include <QString>

namespace echorift {

/// The command line's argument text, everything after the program's name, neither split nor
/// unquoted. On POSIX systems, where the shell has split it already, the arguments joined by
/// single spaces.
QString programArgumentText();

/// What follows the program's name and the blanks after it in a Windows command line.
QString argumentTextOfCommandLine(const QString& commandLine);

/// The folder that holds the program, in native form, without a trailing separator except for
/// a root folder.
QString programFolder();

} // namespace echorift
