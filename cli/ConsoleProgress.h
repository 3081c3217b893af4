#pragma once

#include "extract/RunDisplay.h"
#include "extract/RunWindow.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace echorift {

/// Shows a run on a console: what the progress window would show, as text.
class ConsoleProgress final : public RunWindow {
public:
    enum class Style {
        Lines,   ///< Every entry line once, on its own line, after its percentage if any.
        Redrawn, ///< One line, "i/n  entry line  percentage", redrawn in place.
    };

    /// `cancel` answers cancelRequested(); `stopSignal` tells the number of the signal that asked
    /// to stop at once, 0 while none did. Messages go to `err`, everything else to `out`.
    /// `out` is flushed, and the redrawn line drawn, at most once per `interval` of `clock` until
    /// the end.
    ConsoleProgress(Style style, std::ostream& out, std::ostream& err, std::function<bool()> cancel,
                    std::function<int()> stopSignal,
                    std::chrono::milliseconds interval = std::chrono::milliseconds(50),
                    ClockReader clock = RunClock::now);

    void runStarted(std::int32_t entryCount) override;
    void setEntryLine(const std::string& text) override;
    void setPercent(const std::string& text) override;
    void pumpEvents() override;
    /// Nothing to keep alive within an entry: the run reads the stop signals after it all the
    /// same.
    void pumpEventsWithinEntry() override {}
    bool cancelRequested() const override;
    bool stopRequested() const override;
    /// The signal that asked to stop at once; 0 while none did.
    int stopSignal() const;
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override;
    RunClock::time_point now() override { return m_clock(); }

    /// Shows what is still pending and ends the display; call when the run has returned.
    void finish();

private:
    /// Writes what changed and flushes when the interval has passed, or at once when `now`.
    void show(bool now);
    /// Writes the entry line, once, as a line of its own.
    void writeLine();

    Style m_style;
    std::ostream& m_out;
    std::ostream& m_err;
    std::function<bool()> m_cancel;
    std::function<int()> m_stopSignal;
    ClockReader m_clock;
    RunDisplay m_display;
    std::int32_t m_entryCount = 0;
    bool m_lineWritten = true; ///< The entry line stands in `out` already (Lines).
    bool m_drawn = false;      ///< The redrawn line is on screen and not yet ended.
};

} // namespace echorift
