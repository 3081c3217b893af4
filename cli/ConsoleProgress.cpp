#include "cli/ConsoleProgress.h"

#include "cli/TerminalText.h"

#include <utility>

namespace echorift {

ConsoleProgress::ConsoleProgress(Style style, std::ostream& out, std::ostream& err,
                                 std::function<bool()> cancel, std::function<int()> stopSignal,
                                 std::chrono::milliseconds interval, ClockReader clock)
    : m_style(style), m_out(out), m_err(err), m_cancel(std::move(cancel)),
      m_stopSignal(std::move(stopSignal)), m_clock(std::move(clock)), m_display(interval) {}

void ConsoleProgress::runStarted(std::int32_t entryCount) {
    m_entryCount = entryCount;
}

void ConsoleProgress::setEntryLine(const std::string& text) {
    // A line that is replaced before the next pump was on screen all the same.
    if (m_style == Style::Lines)
        writeLine();
    m_display.setEntryLine(text);
    m_lineWritten = false;
}

void ConsoleProgress::setPercent(const std::string& text) {
    m_display.setPercent(text);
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
    showFileError(message, {}, {}, {});
}

void ConsoleProgress::showFileError(const std::string& message, const std::string& file,
                                    const std::error_code& error, const PackDamage& damage) {
    finish();
    m_err << failureLine(file, message, error, damage) << std::flush;
}

void ConsoleProgress::finish() {
    show(true);
    if (m_drawn) {
        m_out << '\n';
        m_drawn = false;
    }
    m_out.flush();
}

void ConsoleProgress::writeLine() {
    if (m_lineWritten)
        return;
    if (!m_display.percent().empty())
        m_out << m_display.percent() << ' ';
    m_out << escapeControls(m_display.entryLine()) << '\n';
    m_lineWritten = true;
}

void ConsoleProgress::show(bool now) {
    if (m_style == Style::Lines)
        writeLine();
    // Thousands of small entries a second: a write for each would cost more than the copying.
    if (!m_display.changed() || !(m_display.due(m_clock()) || now))
        return;
    if (m_style == Style::Redrawn && (m_display.lineChanged() || m_display.percentChanged())) {
        // Every entry line starts with the entry's index.
        const std::string& line = m_display.entryLine();
        const std::string index = line.substr(0, line.find_first_not_of("0123456789"));
        m_out << '\r' << index << '/' << m_entryCount << "  " << escapeControls(line);
        if (!m_display.percent().empty())
            m_out << "  " << m_display.percent();
        m_out << "\x1b[K";
        m_drawn = true;
    }
    m_out.flush();
    m_display.shown();
}

} // namespace echorift
