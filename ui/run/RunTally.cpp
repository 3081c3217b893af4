/*
 * Turns a run's summary or thrown message into the status line, and keeps RunTally, which sits
 * between a run and its RunWindow. RunTally forwards every event and counts outputs written,
 * non-WAV entries, the last entry finished, the entry in hand and the failure message. runStarted
 * must come first: until it runs, m_takeUpCount is 0 and runFraction stays 0. Each entryStarted is
 * closed by entryFinished, which clears the entry in hand.
 */
#include "ui/run/RunTally.h"

#include "platform/Utf8Path.h"
#include "ui/text/DigitGrouping.h"

#include <algorithm>
#include <cstddef>

namespace echorift {

std::u16string runStatusText(const RunSummary& summary) {
    std::u16string text;
    // Finished and Terminated report outputs written; Aborted and Stopped report the last entry
    // finished; Failed falls through to the text after the switch.
    switch (summary.outcome) {
    case RunOutcome::Finished:
    case RunOutcome::Terminated:
        text.append(u"完了: ").append(groupedDigits(summary.written));
        text.append(u" 個のファイルを書き出しました");
        if (summary.notWav > 0)
            text.append(u"（")
                .append(groupedDigits(summary.notWav))
                .append(u" 個は WAV ではありません）");
        return text;
    case RunOutcome::Aborted:
    case RunOutcome::Stopped:
        text.append(u"中断しました: ").append(groupedDigits(summary.lastEntry));
        text.append(u" 個目まで書き出しました");
        return text;
    case RunOutcome::Failed:
        break;
    }
    text.append(u"失敗しました");
    // 0 means the run failed between entries, so no entry number is given.
    if (summary.entryInHand != 0)
        text.append(u"（").append(groupedDigits(summary.entryInHand)).append(u" 個目）");
    return text.append(u": ").append(fromUtf8(summary.failure));
}

std::u16string thrownStatusText(const std::string& message) {
    std::u16string text(u"失敗しました: ");
    return text.append(fromUtf8(message));
}

RunSummary RunTally::summary(RunOutcome outcome) const {
    return {outcome, m_written, m_notWav, m_lastEntry, m_entryInHand, m_failure};
}

double RunTally::runFraction() const {
    if (m_takeUpCount <= 0)
        return 0;
    // With 4 entries to take up, 1 finished and a taken-up entry half copied, done is 1.5 and the
    // result is 0.375.
    const double done = m_takenUp + (m_entryTakenUp ? m_entryFraction : 0);
    return std::clamp(done / m_takeUpCount, 0.0, 1.0);
}

void RunTally::runStarted(std::int32_t entryCount) {
    // Counts below zero count as 0; 10 entries with nSkip 3 leave 7, and a choice of 2 entries
    // then takes up min(2, 7) = 2.
    const std::int32_t afterSkip =
        std::max(0, std::max(entryCount, 0) - std::max(m_request.nSkip, 0));
    m_takeUpCount =
        m_request.entries.takesEverything()
            ? afterSkip
            : static_cast<std::int32_t>(std::min<std::size_t>(m_request.entries.choiceCount(),
                                                              static_cast<std::size_t>(afterSkip)));
    m_shown.runStarted(entryCount);
}

void RunTally::entryStarted(std::int32_t index, bool takenUp) {
    m_entryInHand = index;
    m_entryTakenUp = takenUp;
    m_entryFraction = 0;
    m_shown.entryStarted(index, takenUp);
}

void RunTally::entryNotWav() {
    ++m_notWav;
    m_shown.entryNotWav();
}

void RunTally::outputWritten(std::int64_t size) {
    ++m_written;
    m_shown.outputWritten(size);
}

void RunTally::entryFinished() {
    // Only entries the run takes up advance the fraction.
    if (m_entryTakenUp)
        ++m_takenUp;
    m_lastEntry = m_entryInHand;
    m_entryInHand = 0;
    m_entryTakenUp = false;
    m_shown.entryFinished();
}

void RunTally::showError(const std::string& message) {
    m_failure = message;
    m_shown.showError(message);
}

void RunTally::showFileError(const std::string& message, const std::string& file,
                             const std::error_code& error, const PackDamage& damage) {
    m_failure = message;
    m_shown.showFileError(message, file, error, damage);
}

void RunTally::entryProgress(std::int64_t copied, std::int64_t size) {
    // A size of 0 gives 0 rather than dividing by zero.
    m_entryFraction = size > 0 ? static_cast<double>(copied) / static_cast<double>(size) : 0;
    m_shown.entryProgress(copied, size);
}

} // namespace echorift
