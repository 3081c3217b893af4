#pragma once

#include "extract/RunWindow.h"

#include <functional>

namespace echorift::test {

/// A clock that a test moves: every reading returns `time`, then moves it on by `tick`. A tick
/// of one pump interval makes every pump and every picture due; a tick of zero stops time.
struct TickingClock {
    RunClock::time_point time{};
    RunClock::duration tick = PumpInterval;

    RunClock::time_point read() {
        const RunClock::time_point now = time;
        time += tick;
        return now;
    }
    /// A reader of this clock, which must outlive it.
    std::function<RunClock::time_point()> reader() {
        return [this] { return read(); };
    }
};

} // namespace echorift::test
