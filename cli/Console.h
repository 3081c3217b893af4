#pragma once

#include <string>
#include <vector>

namespace echorift {

/// Sets the console up for UTF-8 text and in-place redrawing where the system needs it; its
/// code pages and mode are put back as they were however the program ends.
void prepareConsole();
/// The program's arguments as UTF-8, whatever the system's own encoding of them.
std::vector<std::string> utf8Arguments(int argc, char** argv);
/// True when standard output is a terminal rather than a file or a pipe.
bool standardOutputIsTerminal();
/// The columns of the terminal that standard output shows in; 0 when it is none or cannot say.
int terminalWidth();
/// From now on the first Ctrl+C only sets interruptRequested(). A second Ctrl+C, SIGTERM,
/// SIGHUP, Ctrl+Break on Windows and a reader of standard output that went away (SIGPIPE) set
/// stopSignal() instead of ending the program. A signal that whoever started the program ignored
/// stays ignored; SIGPIPE is always caught.
void catchSignals();
/// True once Ctrl+C was pressed after catchSignals().
bool interruptRequested();
/// The number of the first signal that asked to stop at once; 0 while none did.
int stopSignal();
/// Ends the program with `status` after a stop: the console is put back and standard error
/// flushed, while what standard output still holds is dropped, since its reader may never take
/// it.
[[noreturn]] void endAfterStop(int status);

} // namespace echorift
