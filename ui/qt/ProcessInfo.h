#pragma once

#include <QString>

namespace echorift {

/// The command line's argument text, everything after the program's name, neither split nor
/// unquoted. On POSIX systems, where the shell has split it already, `argv`'s arguments joined
/// by single spaces.
QString programArgumentText(int argc, char** argv);

/// The folder that holds the program, in native form, without a trailing separator except for
/// a root folder.
QString programFolder();

/// The output folder offered before the user chooses one: the program's folder, or the user's
/// home folder where the program's folder cannot be written.
QString initialOutputFolder();

} // namespace echorift
