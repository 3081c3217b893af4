#include "ConsoleProgress.h"

#include "TerminalText.h"

#include <utility>

namespace echorift {

ConsoleProgress::ConsoleProgress(Style style, std::ostream& out, std::ostream& err,
                                 std::function<bool()> cancel)
    : m_style(style), m_out(out), m_err(err), m_cancel(std::move(cancel)) {}

void ConsoleProgress::runStarted(std::int32_t entryCount) {
    m_entryCount = entryCount;
}

void ConsoleProgress::setEntryLine(const std::string& text) {
    // A line that is replaced before the next pump was on screen all the same.
    if (m_style == Style::Lines)
        show();
    m_line = text;
    m_changed = true;
}

void ConsoleProgress::setPercent(const std::string& text) {
    m_percent = text;
    if (m_style == Style::Redrawn)
        m_changed = true;
}

void ConsoleProgress::pumpEvents() {
    show();
}

bool ConsoleProgress::cancelRequested() const {
    return m_cancel();
}

void ConsoleProgress::showError(const std::string& message) {
    finish();
    m_err << message << '\n' << std::flush;
}

void ConsoleProgress::finish() {
    show();
    if (m_drawn) {
        m_out << '\n' << std::flush;
        m_drawn = false;
    }
}

void ConsoleProgress::show() {
    if (!m_changed)
        return;
    m_changed = false;
    if (m_style == Style::Lines) {
        if (!m_percent.empty())
            m_out << m_percent << ' ';
        m_out << escapeControls(m_line) << '\n' << std::flush;
        return;
    }
    // Every entry line starts with the entry's index.
    const std::string index = m_line.substr(0, m_line.find_first_not_of("0123456789"));
    m_out << '\r' << index << '/' << m_entryCount << "  " << escapeControls(m_line);
    if (!m_percent.empty())
        m_out << "  " << m_percent;
    m_out << "\x1b[K" << std::flush;
    m_drawn = true;
}

} // namespace echorift
