#include "cli/ConsoleProgress.h"

#include "cli/TerminalText.h"

#include <utility>

namespace echorift {

ConsoleProgress::ConsoleProgress(Style style, std::ostream& out, std::ostream& err,
                                 std::function<bool()> cancel, std::function<int()> stopSignal,
                                 std::chrono::milliseconds interval)
    : m_style(style), m_out(out), m_err(err), m_cancel(std::move(cancel)),
      m_stopSignal(std::move(stopSignal)), m_interval(interval),
      m_lastFlush(std::chrono::steady_clock::now() - interval) {}

void ConsoleProgress::runStarted(std::int32_t entryCount) {
    m_entryCount = entryCount;
}

void ConsoleProgress::setEntryLine(const std::string& text) {
    // A line that is replaced before the next pump was on screen all the same.
    if (m_style == Style::Lines)
        show(false);
    m_line = text;
    m_changed = true;
}

void ConsoleProgress::setPercent(const std::string& text) {
    m_percent = text;
    if (m_style == Style::Redrawn)
        m_changed = true;
}

void ConsoleProgress::pumpEvents() {
    // Once stopping, nothing more is shown: the output may be a pipe nobody reads.
    if (!stopRequested())
        show(false);
}

bool ConsoleProgress::cancelRequested() const {
    return m_cancel();
}

bool ConsoleProgress::stopRequested() const {
    return stopSignal() != 0;
}

int ConsoleProgress::stopSignal() const {
    return m_stopSignal();
}

void ConsoleProgress::showError(const std::string& message) {
    finish();
    m_err << message << '\n' << std::flush;
}

void ConsoleProgress::finish() {
    show(true);
    if (m_drawn) {
        m_out << '\n';
        m_drawn = false;
    }
    m_out.flush();
    m_unflushed = false;
}

bool ConsoleProgress::due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastFlush < m_interval)
        return false;
    m_lastFlush = now;
    return true;
}

void ConsoleProgress::show(bool now) {
    if (m_changed && m_style == Style::Lines) {
        if (!m_percent.empty())
            m_out << m_percent << ' ';
        m_out << escapeControls(m_line) << '\n';
        m_changed = false;
        m_unflushed = true;
    }
    // Thousands of small entries a second: a write for each would cost more than the copying.
    if (!(m_changed || m_unflushed) || !(due() || now))
        return;
    if (m_changed) {
        // Every entry line starts with the entry's index.
        const std::string index = m_line.substr(0, m_line.find_first_not_of("0123456789"));
        m_out << '\r' << index << '/' << m_entryCount << "  " << escapeControls(m_line);
        if (!m_percent.empty())
            m_out << "  " << m_percent;
        m_out << "\x1b[K";
        m_changed = false;
        m_drawn = true;
    }
    m_out.flush();
    m_unflushed = false;
}

} // namespace echorift
