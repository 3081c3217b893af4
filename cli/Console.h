#pragma once

#include <string>
#include <vector>

namespace echorift {

/// Sets the console up for UTF-8 text and in-place redrawing where the system needs it.
void prepareConsole();
/// The program's arguments as UTF-8, whatever the system's own encoding of them.
std::vector<std::string> utf8Arguments(int argc, char** argv);
/// True when standard output is a terminal rather than a file or a pipe.
bool standardOutputIsTerminal();
/// From now on the first Ctrl+C only sets interruptRequested(); a second one ends the program.
/// Does nothing when the interrupt was ignored by whoever started the program.
void catchInterrupt();
/// True once Ctrl+C was pressed after catchInterrupt().
bool interruptRequested();

} // namespace echorift
