#pragma once

#include <QString>

namespace echorift {

/// The command line's argument text, everything after the program's name: the shell has split
/// it already, so `argv`'s arguments joined by single spaces.
QString programArgumentText(int argc, char** argv);

/// The folder that holds the program, in native form, without a trailing separator except for
/// a root folder.
QString programFolder();

/// The output folder offered before the user chooses one (see defaultOutputFolder).
QString initialOutputFolder();

} // namespace echorift
