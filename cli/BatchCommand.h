#pragma once

#include "cli/ConsoleProgress.h"
#include "extract/BatchRun.h"
#include "extract/RunDisplay.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace echorift {

/// How a batch is shown and asked to end.
struct BatchConsole {
    ConsoleProgress::Style style = ConsoleProgress::Style::Lines;
    std::ostream& out;
    std::ostream& err;
    /// True once the batch is to end after the entries in hand; safe to call from any thread.
    std::function<bool()> cancel;
    /// The signal that asked to stop at once, 0 while none did; safe to call from any thread.
    std::function<int()> stopSignal;
    /// The redrawn lines are drawn at most once per `interval` of `clock`.
    std::chrono::milliseconds interval = std::chrono::milliseconds(50);
    ClockReader clock = RunClock::now;
    /// The terminal's width in columns, asked at each redraw; 0 when unknown.
    std::function<int()> columns = [] { return 0; };
};

/// The line redrawn for running pack `pack` (from 0) of a batch: its number, the entry's index
/// of the pack's count, the entry line and its percentage, cut to less than `columns` columns so
/// that it never wraps (the entry line as the progress window fits it); whole when `columns` is
/// 0.
std::string redrawnPackLine(std::size_t pack, const PackStatus& status, int columns);

/// Extracts the packs that `paths` name (as findPacks finds them) into `OutDir`; returns the exit
/// status. One pack given alone runs as runExtract does. Otherwise a line "[i/n] pack" as each
/// starts, then its entry lines (Lines: every one, each pack's whole and in the packs' order;
/// Redrawn: one line per running pack, redrawn in place), then a summary on `out` and each
/// failed pack on `err`. 0 when every pack succeeded, 1 when any failed, 130 after a cancel,
/// 128 + the signal after a stop.
int runBatchExtract(const std::vector<std::string>& paths, const std::string& OutDir,
                    bool recursive, const BatchSettings& settings, const BatchConsole& console);

} // namespace echorift
