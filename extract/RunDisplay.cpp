/*
 * Holds the latest entry line, percentage and copy fraction, each with a change flag that `shown`
 * clears. `due` limits pictures to one per interval.
 */
#include "extract/RunDisplay.h"

#include <algorithm>
#include <utility>

namespace echorift {

void RunDisplay::setEntryLine(std::string text) {
    m_entryLine = std::move(text);
    m_lineChanged = true;
    // The fraction flag rises only if resetting actually changes the value.
    m_fractionChanged = m_fractionChanged || m_entryFraction != 0;
    m_entryFraction = 0;
}

void RunDisplay::setPercent(std::string text) {
    m_percent = std::move(text);
    m_percentChanged = true;
}

void RunDisplay::setEntryProgress(std::int64_t copied, std::int64_t size) {
    // A size of 0 or less counts as fully copied; 50 of 200 gives 0.25, and an over-count is
    // clamped to 1.
    m_entryFraction =
        size > 0 ? std::clamp(static_cast<double>(copied) / static_cast<double>(size), 0.0, 1.0)
                 : 1.0;
    m_fractionChanged = true;
}

bool RunDisplay::due(RunClock::time_point now) {
    // The first call is always due; with 16 ms, after a picture at 100 ms a call at 110 is refused
    // and one at 116 is due.
    if (m_lastPicture && now - *m_lastPicture < m_interval)
        return false;
    m_lastPicture = now;
    return true;
}

} // namespace echorift
