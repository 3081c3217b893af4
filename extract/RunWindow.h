#pragma once

#include "pack/PackDamage.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

namespace echorift {

/// The clock a run and the window that shows it go by.
using RunClock = std::chrono::steady_clock;

/// One screen picture: within an entry the window is pumped at least this often, and it shows
/// the run's latest texts at most this often.
inline constexpr std::chrono::milliseconds PumpInterval{16};

/// What the run needs from the window that shows it.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    /// The pack is open and holds `entryCount` directory records (0 or less: none).
    virtual void runStarted(std::int32_t entryCount) { static_cast<void>(entryCount); }
    /// Entry `index` (from 1) is in hand; `takenUp` when the run reads its data, false when the
    /// skip count or the choice passes it over.
    virtual void entryStarted(std::int32_t index, bool takenUp) {
        static_cast<void>(index);
        static_cast<void>(takenUp);
    }
    /// The entry in hand holds no RIFF data: nothing is written for it.
    virtual void entryNotWav() {}
    /// An output of `size` bytes is in place under its name.
    virtual void outputWritten(std::int64_t size) { static_cast<void>(size); }
    /// The entry in hand is handled to its end; the pump that follows may still end the run.
    virtual void entryFinished() {}
    /// The entry line: which entry is in hand and what became of it.
    virtual void setEntryLine(const std::string& text) = 0;
    /// The percentage reached, as "33.3%".
    virtual void setPercent(const std::string& text) = 0;
    /// Handles pending window events; lets the abort button be pressed. Called before the first
    /// entry and after every entry: an abort pressed by then ends the run there.
    virtual void pumpEvents() = 0;
    /// The same, while the entry in hand is copied, once a pump interval has passed since the
    /// last pump. A window with no events to handle may do nothing here.
    virtual void pumpEventsWithinEntry() { pumpEvents(); }
    virtual bool cancelRequested() const = 0;
    /// True when the run must end at once, dropping the entry in hand; read after every pump.
    virtual bool stopRequested() const { return false; }
    /// Shows one of the run's failure messages and waits until it is dismissed.
    virtual void showError(const std::string& message) = 0;
    /// The same, with the path of the file the failure concerns (UTF-8) and the system's reason,
    /// if it gave one, or else what is wrong with a damaged pack, for a window that can show them
    /// beside the message.
    virtual void showFileError(const std::string& message, const std::string& file,
                               const std::error_code& error, const PackDamage& damage) {
        static_cast<void>(file);
        static_cast<void>(error);
        static_cast<void>(damage);
        showError(message);
    }
    /// `copied` of the `size` bytes of the entry in hand are written; called after every step of
    /// its copy.
    virtual void entryProgress(std::int64_t copied, std::int64_t size) {
        static_cast<void>(copied);
        static_cast<void>(size);
    }
    /// The time on the clock the run and the window go by; a test's window sets it by hand.
    virtual RunClock::time_point now() { return RunClock::now(); }
};

} // namespace echorift
