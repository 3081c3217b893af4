/*
 * Runs the command line on the UTF-8 arguments, turning any escaped exception into a status
 * written to stderr, and returns that status.
 */
#include "cli/CommandLine.h"
#include "cli/Console.h"

#include <iostream>

int main(int argc, char** argv) {
    echorift::prepareConsole();
    const int status = echorift::runCatchingEverything(
        [&] { return echorift::runCommandLine(echorift::utf8Arguments(argc, argv)); }, std::cerr);
    // Only a status of ExitSignalBase plus the stop signal that was received goes to endAfterStop.
    if (const int signal = echorift::stopSignal();
        signal != 0 && status == echorift::ExitSignalBase + signal)
        echorift::endAfterStop(status);
    return status;
}
