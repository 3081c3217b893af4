/*
 * Extracts every pack found under the given paths and reports progress and a summary to the
 * console. `runBatchExtract` finds the packs and reports folders that gave none. A single pack
 * named directly goes to the plain extract command. Otherwise `runBatch` does the work while
 * `BatchDisplay` is ticked through a callback. Each tick, `BatchDisplay` reads `BatchProgress`'s
 * statuses and taken lines. It either writes whole lines in pack order or redraws a block of one
 * line per running pack using terminal escapes. When the run ends, the statuses become failure
 * lines, warnings about entry choices, a totals line and the exit status.
 */
#include "cli/BatchCommand.h"

#include "cli/CommandLine.h"
#include "cli/ExtractCommand.h"
#include "cli/ListCommand.h"
#include "cli/TerminalText.h"
#include "extract/EntryLineFit.h"
#include "extract/RunMessages.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace echorift {
namespace {

/// Writes the batch's progress from the thread that called runBatch.
class BatchDisplay {
public:
    // Keeps references only, so the packs, progress and console must outlive the display.
    BatchDisplay(const std::vector<BatchPack>& packs, BatchProgress& progress,
                 const BatchConsole& console)
        : m_packs(packs), m_progress(progress), m_console(console), m_pacing(console.interval) {}

    void tick() {
        // Once stopping, nothing more is shown: the output may be a pipe nobody reads.
        if (m_console.stopSignal() != 0)
            return;
        const std::vector<PackStatus> statuses = m_progress.statuses();
        // The Lines style never redraws. Other styles redraw at once when a pack has started, so
        // its start line appears without waiting, and otherwise only when the pacing interval is
        // due.
        if (m_console.style == ConsoleProgress::Style::Lines)
            writeLines(statuses);
        else if (packStarted(statuses) || m_pacing.due(m_console.clock()))
            redraw(statuses);
        m_console.out.flush();
    }

    /// Takes the redrawn lines away for what follows them.
    void finish() {
        if (m_console.stopSignal() != 0)
            return;
        erase();
        m_console.out.flush();
    }

private:
    std::string startLine(std::size_t pack) const {
        std::string line = "[";
        line += std::to_string(pack + 1);
        line += '/';
        line += std::to_string(m_packs.size());
        line += "] ";
        line += escapeControls(m_packs[pack].path);
        line += '\n';
        return line;
    }

    /// Each pack's start line and entry lines whole, in the packs' order; a pack ahead of the
    /// one shown keeps its lines until its turn.
    void writeLines(const std::vector<PackStatus>& statuses) {
        std::ostream& out = m_console.out;
        // Stops at the first running pack after writing its lines so far. For example, if pack 1
        // is finished, pack 2 running and pack 3 finished, pack 1's lines and pack 2's lines so
        // far are written, and pack 3 waits.
        while (m_shown < m_packs.size() && statuses[m_shown].state != PackState::Waiting) {
            if (!m_started) {
                out << startLine(m_shown);
                m_started = true;
            }
            for (const LoggedLine& line : m_progress.takeLines(m_shown)) {
                if (!line.percent.empty())
                    out << line.percent << ' ';
                out << escapeControls(line.line) << '\n';
            }
            if (statuses[m_shown].state == PackState::Running)
                return;
            ++m_shown;
            m_started = false;
        }
    }

    /// True when a pack started whose start line is not out yet.
    bool packStarted(const std::vector<PackStatus>& statuses) const {
        return m_shown < statuses.size() && statuses[m_shown].state != PackState::Waiting;
    }

    void redraw(const std::vector<PackStatus>& statuses) {
        std::ostream& out = m_console.out;
        erase();
        while (m_shown < m_packs.size() && statuses[m_shown].state != PackState::Waiting)
            out << startLine(m_shown++);
        for (std::size_t pack = 0; pack < statuses.size(); ++pack) {
            const PackStatus& status = statuses[pack];
            if (status.state != PackState::Running || status.entryLine.empty())
                continue;
            out << redrawnPackLine(pack, status, m_console.columns()) << "\x1b[K\n";
            ++m_drawn;
        }
    }

    void erase() {
        if (m_drawn > 0)
            m_console.out << "\x1b[" << m_drawn << "A\r\x1b[J";
        m_drawn = 0;
    }

    const std::vector<BatchPack>& m_packs;
    BatchProgress& m_progress;
    const BatchConsole& m_console;
    std::size_t m_shown = 0; ///< Packs whose lines are all out.
    bool m_started = false;  ///< The start line of pack m_shown is out.
    std::size_t m_drawn = 0; ///< Redrawn lines on screen below the others.
    RunDisplay m_pacing;     ///< When the redrawn lines are due.
};

std::string packFailureLine(const BatchPack& pack, const PackStatus& status) {
    // The file is named only when it differs from the pack itself.
    if (status.file.empty() || status.file == pack.path)
        return failureLine(pack.path, status.message, status.error, status.damage);
    return failureLine(pack.path + ": " + status.file, status.message, status.error, status.damage);
}

std::string secondsText(std::chrono::steady_clock::duration elapsed) {
    char text[32];
    // Prints one decimal, so 12.34 seconds prints as "12.3 s".
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(elapsed).count());
    return text;
}

} // namespace

std::string redrawnPackLine(std::size_t pack, const PackStatus& status, int columns) {
    // Every entry line starts with the entry's index.
    const std::string& line = status.entryLine;
    // Takes the leading digits. For "12 a.wav" the index is "12". A line with no leading digit
    // gives an empty index.
    const std::string index = line.substr(0, line.find_first_not_of("0123456789"));
    // For the first pack, index "12" and 40 entries, the head is "  [1] 12/40  ".
    const std::string head = "  [" + std::to_string(pack + 1) + "] " + index + '/' +
                             std::to_string(status.entryCount) + "  ";
    const std::string tail = status.percent.empty() ? std::string() : "  " + status.percent;
    const std::string entry = escapeControls(line);
    // Zero or fewer columns means the width is unknown, so nothing is shortened.
    if (columns <= 0)
        return head + entry + tail;
    // The last column stays free: a terminal may wrap a line that fills it.
    const int room = columns - 1;
    // At 80 columns, room is 79. With a 13-column head and a 5-column tail, the entry line is
    // fitted to 61. `cutToColumns` then still cuts the whole line when head and tail alone exceed
    // the room.
    const std::u16string fitted = fittedEntryLine(
        fromUtf8(entry), room - terminalColumns(fromUtf8(head)) - terminalColumns(fromUtf8(tail)),
        [](std::u16string_view text) { return terminalColumns(text); });
    return toUtf8(cutToColumns(fromUtf8(head) + fitted + fromUtf8(tail), room));
}

int runBatchExtract(const std::vector<std::string>& paths, const std::string& OutDir,
                    bool recursive, const BatchSettings& settings, const BatchConsole& console) {
    const PackSearch search = findPacks(paths, OutDir, recursive);
    int status = ExitSuccess;
    for (const FolderProblem& problem : search.problems) {
        console.err << "echorift-cli: " << problem.folder << ": "
                    << (problem.error ? reasonText(problem.error)
                                      : std::string(NoPackInFolderMessage))
                    << '\n';
        status = ExitFailure;
    }
    const std::vector<BatchPack>& packs = search.packs;
    // A single pack named directly, with its own output folder, runs as the plain extract command
    // and returns its exit status.
    if (packs.size() == 1 && paths.size() == 1 && search.problems.empty() &&
        packs.front().OutDir == OutDir) {
        ConsoleProgress progress(console.style, console.out, console.err, console.cancel,
                                 console.stopSignal, console.interval, console.clock);
        return runExtract({packs.front().path, OutDir, settings.nSkip, settings.entries}, progress,
                          console.err);
    }
    // When no pack is found, the folder problems already written are the whole report.
    if (packs.empty())
        return ExitFailure;

    const auto started = std::chrono::steady_clock::now();
    BatchProgress progress(packs.size(), console.style == ConsoleProgress::Style::Lines);
    BatchDisplay display(packs, progress, console);
    runBatch(
        packs, settings, progress,
        {console.cancel, [&console] { return console.stopSignal() != 0; }},
        [&display] { display.tick(); }, console.interval);
    // On a signal, the return comes before `finish` and the summary, matching `tick`'s silence
    // once stopping.
    if (const int signal = console.stopSignal(); signal != 0)
        return ExitSignalBase + signal;
    display.finish();

    const std::vector<PackStatus> statuses = progress.statuses();
    std::size_t finished = 0;
    std::size_t failed = 0;
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    bool anyEntryChosen = false;
    std::map<std::string, std::size_t> choosingNothing;
    std::size_t tallied = 0;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const PackStatus& pack = statuses[i];
        files += pack.filesWritten;
        bytes += pack.bytesWritten;
        finished += pack.state == PackState::Finished ? 1 : 0;
        if (pack.state == PackState::Failed) {
            ++failed;
            console.err << packFailureLine(packs[i], pack);
        }
        // Only packs that started and carry no failure message count toward the entry-choice
        // checks below.
        if (pack.state != PackState::Waiting && pack.message.empty()) {
            ++tallied;
            anyEntryChosen = anyEntryChosen || pack.anyEntryChosen;
            for (const std::string& choice : pack.choicesChoosingNothing)
                ++choosingNothing[choice];
        }
    }
    // A choice is named only when it chose nothing in any pack: packs differ in what they hold.
    for (const auto& [choice, packCount] : choosingNothing)
        if (packCount == tallied) {
            console.err << "echorift-cli: --entry " << choice << ": " << NoEntryChosenMessage
                        << '\n';
            status = ExitFailure;
        }
    if (tallied > 0 && !anyEntryChosen) {
        console.err << "echorift-cli: " << NothingWrittenMessage << '\n';
        status = ExitFailure;
    }

    console.out << packs.size() << " packs: " << finished << " done, " << failed << " failed";
    // Packs neither finished nor failed, such as those left after a cancel, are counted here.
    if (const std::size_t rest = packs.size() - finished - failed; rest > 0)
        console.out << ", " << rest << " not finished";
    console.out << "; " << files << " files, " << bytes << " bytes written in "
                << secondsText(std::chrono::steady_clock::now() - started) << '\n';
    console.out.flush();
    // A cancel sets the exit status only after the summary is written.
    if (console.cancel())
        return ExitInterrupted;
    // Any failed pack gives a failure. Otherwise `status` still carries folder problems and
    // entry-choice failures.
    return failed > 0 ? ExitFailure : status;
}

} // namespace echorift
