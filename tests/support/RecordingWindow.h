#pragma once

#include "extract/RunWindow.h"
#include "support/TickingClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace echorift::test {

/// A run window that records everything the run tells it.
class RecordingWindow : public RunWindow {
public:
    /// Every call in order: "line:<text>", "percent:<text>", "pump", "error:<message>".
    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::vector<std::string> percents;
    std::vector<std::string> errors;
    /// The file each error concerns, and the system's reason.
    std::vector<std::string> errorFiles;
    std::vector<std::error_code> errorCodes;
    std::vector<PackDamage> damages;
    /// Every entryProgress call's count of bytes copied.
    std::vector<std::int64_t> progress;
    int pumps = 0;
    /// The run's clock. Its tick of one pump interval makes every pump within an entry due and
    /// every copy step one chunk.
    TickingClock clock;
    bool cancel = false;
    bool stop = false;
    /// Called at every pump, after counting it; may set `cancel`.
    std::function<void(RecordingWindow&)> onPump;

    void setEntryLine(const std::string& text) override {
        lines.push_back(text);
        events.push_back("line:" + text);
    }
    void setPercent(const std::string& text) override {
        percents.push_back(text);
        events.push_back("percent:" + text);
    }
    void pumpEvents() override {
        ++pumps;
        events.push_back("pump");
        if (onPump)
            onPump(*this);
    }
    void entryProgress(std::int64_t copied, std::int64_t size) override {
        static_cast<void>(size);
        progress.push_back(copied);
    }
    RunClock::time_point now() override { return clock.read(); }
    bool cancelRequested() const override { return cancel; }
    bool stopRequested() const override { return stop; }
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override {
        errorFiles.push_back(file);
        errorCodes.push_back(error);
        damages.push_back(damage);
        showError(message);
    }
    void showError(const std::string& message) override {
        errors.push_back(message);
        events.push_back("error:" + message);
    }
};

} // namespace echorift::test
