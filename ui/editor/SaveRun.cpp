/*
 * Runs a pack save under a progress window. run binds the window only while the writer works, and
 * the writer calls back carryOn for progress and now for the time. carryOn updates the entry's
 * share, bar and events, and tells the writer to stop on the window's cancel or stop request. A
 * write stopped that way reports no failure.
 */
#include "ui/editor/SaveRun.h"

#include "platform/Utf8Path.h"

namespace echorift {

std::optional<PackFailure> SaveRun::run(RunWindow& window) {
    m_window = &window;
    m_fraction = 0;
    window.setEntryLine(utf8FromPath(m_destination.filename()));
    window.setPercent(shareText(0, 1));
    window.pumpEvents();
    std::optional<PackFailure> failure =
        m_inPlace ? m_writer.writeInPlace(this) : m_writer.writeTo(m_destination, this);
    // Unbound again so that now falls back to the steady clock once the window may be gone.
    m_window = nullptr;
    if (m_writer.stopped())
        return std::nullopt;
    return failure;
}

bool SaveRun::carryOn(std::int64_t written, std::int64_t total) {
    m_fraction = total > 0 ? static_cast<double>(written) / static_cast<double>(total) : 1.0;
    m_window->setPercent(shareText(written, total));
    m_window->entryProgress(written, total);
    m_window->pumpEventsWithinEntry();
    return !m_window->cancelRequested() && !m_window->stopRequested();
}

std::chrono::steady_clock::time_point SaveRun::now() {
    return m_window != nullptr ? m_window->now() : std::chrono::steady_clock::now();
}

std::string shareText(std::int64_t written, std::int64_t total) {
    // Per mille, cut down: 1 of 3 bytes gives 333, shown as "33.3%"; a total of 0 shows "100.0%".
    const std::int64_t permille = total > 0 ? written * 1000 / total : 1000;
    return std::to_string(permille / 10) + "." + std::to_string(permille % 10) + "%";
}

} // namespace echorift
