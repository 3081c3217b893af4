#pragma once

#include "extract/RunWindow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace echorift {

/// Reads the clock a run and its window go by; tests give one they move by hand.
using ClockReader = std::function<RunClock::time_point()>;

/// What a window shows of a run: the latest entry line, percentage and fraction of the entry
/// copied, and when to show them. A run reports thousands of entries a second; a window shows
/// their latest state at most once per interval, which is all an eye can see.
class RunDisplay {
public:
    explicit RunDisplay(RunClock::duration interval = PumpInterval) : m_interval(interval) {}

    /// A new entry line; the entry's copy starts again from nothing.
    void setEntryLine(std::string text);
    void setPercent(std::string text);
    /// `copied` of the entry's `size` bytes are written.
    void setEntryProgress(std::int64_t copied, std::int64_t size);

    const std::string& entryLine() const { return m_entryLine; }
    const std::string& percent() const { return m_percent; }
    /// How far the entry's copy has come, from 0 to 1.
    double entryFraction() const { return m_entryFraction; }

    /// True when nothing was shown yet or an interval has passed since the last picture at
    /// `now`; the next interval then counts from `now`.
    bool due(RunClock::time_point now);
    /// True while something set since the last picture is not shown.
    bool changed() const { return m_lineChanged || m_percentChanged || m_fractionChanged; }
    bool lineChanged() const { return m_lineChanged; }
    bool percentChanged() const { return m_percentChanged; }
    /// Everything set so far is on screen now.
    void shown() { m_lineChanged = m_percentChanged = m_fractionChanged = false; }

private:
    RunClock::duration m_interval;
    std::optional<RunClock::time_point> m_lastPicture;
    std::string m_entryLine;
    std::string m_percent;
    double m_entryFraction = 0;
    bool m_lineChanged = false;
    bool m_percentChanged = false;
    bool m_fractionChanged = false;
};

/// A run window that keeps what the run reports for the window to show when it is due: thousands
/// of entries a second, of which the screen shows the latest once per picture.
class DisplayedRunWindow : public RunWindow {
public:
    void setEntryLine(const std::string& text) override { m_display.setEntryLine(text); }
    void setPercent(const std::string& text) override { m_display.setPercent(text); }
    void entryProgress(std::int64_t copied, std::int64_t size) override {
        m_display.setEntryProgress(copied, size);
    }
    bool cancelRequested() const override { return m_cancelRequested; }

protected:
    RunDisplay& display() { return m_display; }
    const RunDisplay& display() const { return m_display; }

    /// Does `run` with the window counted as running, its bar following `fraction`; closing the
    /// window meanwhile asks for the abort.
    template <typename Run> auto whileRunning(std::function<double()> fraction, Run run) {
        m_cancelRequested = false;
        m_running = true;
        m_runFraction = std::move(fraction);
        const RunningEnd end{*this};
        return run();
    }
    bool running() const { return m_running; }
    void requestCancel() { m_cancelRequested = true; }
    /// How far the whole run has come, from 0 to 1: what the bar shows.
    double runFraction() const { return m_runFraction ? m_runFraction() : 0; }

private:
    /// Ends the window's running when it goes, also when an exception passes.
    struct RunningEnd {
        DisplayedRunWindow& window;
        ~RunningEnd() {
            window.m_runFraction = nullptr;
            window.m_running = false;
        }
    };

    RunDisplay m_display;
    std::function<double()> m_runFraction;
    bool m_cancelRequested = false;
    bool m_running = false;
};

} // namespace echorift
