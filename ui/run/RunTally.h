#pragma once

#include "extract/ExtractEntries.h"
#include "extract/ExtractionRequest.h"
#include "extract/RunWindow.h"

#include <cstdint>
#include <string>

namespace echorift {

/// How a run ended and what it did: what the main window's status line tells.
struct RunSummary {
    RunOutcome outcome = RunOutcome::Finished;
    std::int32_t written = 0;     ///< Outputs written.
    std::int32_t notWav = 0;      ///< Entries taken up that held no RIFF data.
    std::int32_t lastEntry = 0;   ///< The last entry handled to its end, from 1; 0 for none.
    std::int32_t entryInHand = 0; ///< The entry the run ended in, from 1; 0 between entries.
    std::string failure;          ///< The failure message shown, UTF-8; empty when none was.
};

/// The status line for a run that ended as `summary` says.
std::u16string runStatusText(const RunSummary& summary);
/// The status line for a run that ended by an exception whose message was `message` (UTF-8).
std::u16string thrownStatusText(const std::string& message);

/// Stands between a run and the window that shows it: passes every call on and counts what the
/// run did from its events (an entry started, found no WAV, written, finished).
class RunTally final : public RunWindow {
public:
    /// `request` is the run's; `shown` is the window the run is shown in.
    RunTally(const ExtractionRequest& request, RunWindow& shown)
        : m_request(request), m_shown(shown) {}

    /// What the run did, once it returned `outcome`.
    RunSummary summary(RunOutcome outcome) const;
    /// How far the whole run has come, from 0 to 1: the entries taken up so far, with the
    /// fraction of the one in hand, of those the run takes up. A choice of entries counts as
    /// one entry, as the windows choose them one by one.
    double runFraction() const;

    void runStarted(std::int32_t entryCount) override;
    void entryStarted(std::int32_t index, bool takenUp) override;
    void entryNotWav() override;
    void outputWritten(std::int64_t size) override;
    void entryFinished() override;
    void setEntryLine(const std::string& text) override { m_shown.setEntryLine(text); }
    void setPercent(const std::string& text) override { m_shown.setPercent(text); }
    void pumpEvents() override { m_shown.pumpEvents(); }
    void pumpEventsWithinEntry() override { m_shown.pumpEventsWithinEntry(); }
    bool cancelRequested() const override { return m_shown.cancelRequested(); }
    bool stopRequested() const override { return m_shown.stopRequested(); }
    void showError(const std::string& message) override;
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override;
    void entryProgress(std::int64_t copied, std::int64_t size) override;
    RunClock::time_point now() override { return m_shown.now(); }

private:
    const ExtractionRequest& m_request;
    RunWindow& m_shown;
    std::int32_t m_takeUpCount = 0;
    std::int32_t m_takenUp = 0;
    std::int32_t m_written = 0;
    std::int32_t m_notWav = 0;
    std::int32_t m_lastEntry = 0;
    std::int32_t m_entryInHand = 0;
    bool m_entryTakenUp = false;
    double m_entryFraction = 0;
    std::string m_failure;
};

} // namespace echorift
