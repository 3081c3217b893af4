#pragma once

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
    /// `out` is flushed, and the redrawn line drawn, at most once per `interval` until the end.
    ConsoleProgress(Style style, std::ostream& out, std::ostream& err, std::function<bool()> cancel,
                    std::function<int()> stopSignal,
                    std::chrono::milliseconds interval = std::chrono::milliseconds(50));

    void runStarted(std::int32_t entryCount) override;
    void setEntryLine(const std::string& text) override;
    void setPercent(const std::string& text) override;
    void pumpEvents() override;
    bool cancelRequested() const override;
    bool stopRequested() const override;
    /// The signal that asked to stop at once; 0 while none did.
    int stopSignal() const;
    void showError(const std::string& message) override;

    /// Shows what is still pending and ends the display; call when the run has returned.
    void finish();

private:
    /// Shows what changed and flushes when the interval has passed, or at once when `now`.
    void show(bool now);
    /// True when the interval since the last flush has passed, which then counts from now.
    bool due();

    Style m_style;
    std::ostream& m_out;
    std::ostream& m_err;
    std::function<bool()> m_cancel;
    std::function<int()> m_stopSignal;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_lastFlush;
    std::int32_t m_entryCount = 0;
    std::string m_line;
    std::string m_percent;
    bool m_changed = false;   ///< Something not yet shown.
    bool m_unflushed = false; ///< Lines written but not yet flushed.
    bool m_drawn = false;     ///< The redrawn line is on screen and not yet ended.
};

} // namespace echorift
