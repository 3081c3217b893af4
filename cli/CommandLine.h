#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {

/// Exit statuses of echorift-cli.
enum ExitStatus : int {
    ExitSuccess = 0,       ///< The run or listing ended normally.
    ExitFailure = 1,       ///< A failure message was printed.
    ExitUsage = 2,         ///< The command line could not be understood.
    ExitInterrupted = 130, ///< Ctrl+C stopped the run after the entry in hand.
    ExitSignalBase = 128   ///< Plus the number of the signal that stopped the run at once.
};

/// Parses `arguments` (the program name first, UTF-8) and runs the command; returns the exit
/// status.
int runCommandLine(const std::vector<std::string>& arguments);

/// Runs `command` and returns its exit status. No exception gets past: one that comes out of
/// `command` is told on `err` ("メモリが不足しています。" when memory ran out) and gives
/// ExitFailure.
int runCatchingEverything(const std::function<int()>& command, std::ostream& err);

} // namespace echorift
