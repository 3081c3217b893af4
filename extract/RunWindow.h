#pragma once

#include <cstdint>
#include <string>

namespace echorift {

/// What the run needs from the window that shows it.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    /// The pack is open and holds `entryCount` directory records (0 or less: none).
    virtual void runStarted(std::int32_t entryCount) { static_cast<void>(entryCount); }
    /// An output of `size` bytes is in place under its name.
    virtual void outputWritten(std::int64_t size) { static_cast<void>(size); }
    /// The entry line: which entry is in hand and what became of it.
    virtual void setEntryLine(const std::string& text) = 0;
    /// The percentage reached, as "33.3%".
    virtual void setPercent(const std::string& text) = 0;
    /// Handles pending window events; lets the abort button be pressed. Called before the first
    /// entry and after every entry: an abort pressed by then ends the run there.
    virtual void pumpEvents() = 0;
    /// The same, between the chunks of the entry in hand. A window may look at its input less
    /// often here, say once per screen picture, since the pump after the entry always looks.
    virtual void pumpEventsWithinEntry() { pumpEvents(); }
    virtual bool cancelRequested() const = 0;
    /// True when the run must end at once, dropping the entry in hand; read after every pump.
    virtual bool stopRequested() const { return false; }
    /// Shows one of the run's failure messages and waits until it is dismissed.
    virtual void showError(const std::string& message) = 0;
    /// The same, with the path of the file the failure concerns (UTF-8) for a window that can
    /// show it beside the message.
    virtual void showFileError(const std::string& message, const std::string& file) {
        static_cast<void>(file);
        showError(message);
    }
    /// `copied` of the `size` bytes of the entry in hand are written; called for every chunk.
    virtual void entryProgress(std::int64_t copied, std::int64_t size) {
        static_cast<void>(copied);
        static_cast<void>(size);
    }
};

} // namespace echorift
