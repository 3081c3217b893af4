/*
 * Drives a batch extraction for the batch window: start checks each listed pack, settles the
 * output folder, maps window rows to the packs findPacks returns and launches one worker thread
 * that runs runBatch. The worker only writes the shared progress and flags and posts wakes;
 * update, on the window's thread, reads the progress, redraws the rows and, once m_ended is seen,
 * joins the worker, restores input and shows the summary. abort and the destructor steer the run
 * through the cancel and stop flags that BatchControl reads. The free functions build the
 * confirmation and summary texts and the packs to add.
 */
#include "ui/batch/BatchCommand.h"

#include "extract/RunMessages.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "ui/batch/BatchRows.h"
#include "ui/command/ExtractCommand.h"
#include "ui/command/FolderToOpen.h"
#include "ui/command/PackCheck.h"
#include "ui/text/DigitGrouping.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace echorift {
namespace {

/// How often the rows are shown anew while no pack ends.
constexpr std::chrono::milliseconds RowsInterval(100);
/// How many failed packs the summary names.
constexpr std::size_t NamedFailures = 10;

std::vector<std::string> eachToUtf8(const std::vector<std::u16string>& texts) {
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const std::u16string& text : texts)
        result.push_back(toUtf8(text));
    return result;
}

std::u16string count(std::size_t value) {
    return groupedDigits(static_cast<std::int64_t>(value));
}

// One failed pack's summary entry: its path, then on an indented line the failing file when it
// differs from the pack, the message, and the system's reason in parentheses when failureReason
// gives one.
std::u16string failureText(const BatchPack& pack, const PackStatus& status) {
    // The message on a line of its own: a path is long, and a box breaks lines where it must.
    std::u16string text = fromUtf8(pack.path) + u"\n    ";
    if (!status.file.empty() && status.file != pack.path)
        text += fromUtf8(status.file) + u": ";
    text += fromUtf8(status.message);
    if (const std::u16string reason = failureReason(status.error, status.damage); !reason.empty())
        text += u" (" + reason + u")";
    return text;
}

} // namespace

std::u16string batchConfirmText(std::size_t packs) {
    return u"パック " + count(packs) +
           u" 個から音声ファイルを取り出します。\r開始してもよろしいですか？";
}

std::vector<std::u16string> packsToAdd(const std::vector<std::u16string>& listed,
                                       const std::vector<std::u16string>& paths,
                                       FileSystem& fileSystem, bool withSubfolders) {
    // Searched together, so that a pack already listed is known by its identity, whatever its
    // spelling.
    std::vector<std::u16string> all = listed;
    all.insert(all.end(), paths.begin(), paths.end());
    // The filter compares text exactly: a found pack is dropped only when the path findPacks
    // returns equals a listed entry.
    const std::set<std::u16string> present(listed.begin(), listed.end());
    std::vector<std::u16string> added;
    for (const BatchPack& pack : findPacks(eachToUtf8(all), {}, withSubfolders, fileSystem).packs) {
        std::u16string path = fromUtf8(pack.path);
        if (!present.contains(path))
            added.push_back(std::move(path));
    }
    return added;
}

std::optional<std::u16string> batchFolderToOpen(const RunStartWindow& window,
                                                FileSystem& fileSystem) {
    return folderToOpen(window.outputFolder(), window.defaultOutputFolder(),
                        [&fileSystem](const std::u16string& folder) {
                            // The folder is offered only while the file system identifies it as a
                            // directory; a missing path or a file there gives nothing.
                            return fileSystem.identify(std::filesystem::path(folder)).kind ==
                                   PathKind::Directory;
                        });
}

std::u16string batchSummaryText(const std::vector<BatchPack>& packs,
                                const std::vector<PackStatus>& statuses, bool aborted) {
    // Finished and failed packs are counted, and the files and bytes written are summed over every
    // pack, whatever its state.
    std::size_t finished = 0;
    std::size_t failed = 0;
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    for (const PackStatus& status : statuses) {
        finished += status.state == PackState::Finished ? 1 : 0;
        failed += status.state == PackState::Failed ? 1 : 0;
        files += status.filesWritten;
        bytes += status.bytesWritten;
    }
    std::u16string text = aborted ? u"中断しました。\n" : u"取り出しが終わりました。\n";
    text += u"パック " + count(packs.size()) + u" 個: 完了 " + count(finished) + u" 個、失敗 " +
            count(failed) + u" 個";
    // Packs in any other state count as unfinished; e.g. 5 packs with 2 finished and 1 failed show
    // 未完了 2.
    if (const std::size_t rest = packs.size() - finished - failed; rest > 0)
        text += u"、未完了 " + count(rest) + u" 個";
    text += u"\nファイル " + groupedDigits(files) + u" 個 (" + groupedDigits(bytes) +
            u" バイト) を書き出しました。";
    std::size_t named = 0;
    for (std::size_t i = 0; i < packs.size() && i < statuses.size(); ++i) {
        if (statuses[i].state != PackState::Failed)
            continue;
        if (named == 0)
            text += u"\n\n失敗したパック:";
        // The check comes before naming, so at most NamedFailures packs are named; with 13
        // failures the first 10 are listed, then ほか 3 個.
        if (named++ == NamedFailures) {
            text += u"\nほか " + count(failed - NamedFailures) + u" 個";
            break;
        }
        text += u'\n';
        text += failureText(packs[i], statuses[i]);
    }
    return text;
}

// The control's two callbacks read the cancel and stop flags, so the run sees an abort or
// destruction from whatever thread it checks on.
BatchCommand::BatchCommand(BatchWindow& window, FileSystem& fileSystem, unsigned jobs)
    : m_window(window), m_fileSystem(fileSystem),
      m_jobs(jobs), m_control{[this] { return m_cancel.load(); },
                              [this] { return m_stop.load(); }} {}

// Setting stop before the join lets a running batch end early instead of the join waiting for
// every pack.
BatchCommand::~BatchCommand() {
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void BatchCommand::start(std::int32_t nSkip) {
    // A second click while a batch runs does nothing.
    if (m_running)
        return;
    const std::vector<std::u16string> rows = m_window.packPaths();
    if (rows.empty()) {
        m_window.showMessage(MessageKind::Error, texts::NoPackPathMessage);
        m_window.focusPack(std::nullopt);
        return;
    }
    // Packs are checked in list order; the first that fails stops the start with its row selected.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const PackCheckResult result = checkPack(rows[row], m_fileSystem);
        if (result.check == PackCheck::Ready)
            continue;
        // The pack's path, with the system's reason where it gave one.
        m_window.showMessage(MessageKind::Error, std::u16string(packCheckMessage(result.check)) +
                                                     u"\n" +
                                                     failureDetail(rows[row], result.error));
        m_window.focusPack(row);
        return;
    }
    const std::optional<std::u16string> OutDir =
        confirmedOutputFolder(m_window, m_fileSystem, batchConfirmText(rows.size()));
    // Nothing starts when confirmedOutputFolder returns no folder.
    if (!OutDir)
        return;

    // Without subfolders each row names a pack file; the search may return fewer packs than rows
    // when the same file is listed twice, hence the row map below.
    m_packs = findPacks(eachToUtf8(rows), toUtf8(*OutDir), false, m_fileSystem).packs;
    std::map<std::string, std::size_t> packByPath;
    // emplace keeps the first index when a path repeats.
    for (std::size_t index = 0; index < m_packs.size(); ++index)
        packByPath.emplace(m_packs[index].path, index);
    m_packOfRow.assign(rows.size(), std::nullopt);
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (const auto found = packByPath.find(toUtf8(rows[row])); found != packByPath.end())
            m_packOfRow[row] = found->second;
    m_settings = BatchSettings{.nSkip = nSkip, .entries = {}, .jobs = m_jobs};
    m_progress = std::make_unique<BatchProgress>(m_packs.size(), false);
    // All state the worker and update share is reset before the thread exists, since both read it
    // from then on.
    m_cancel = false;
    m_stop = false;
    m_ended = false;
    m_failure.clear();
    m_running = true;
    m_window.setRunning(true);
    // Every row shows the waiting text and the bar zero until the first update.
    m_window.showProgress(std::vector<std::u16string>(rows.size(), packRowState({})), 0);
    // The thread starts last, so it finds the packs, settings and progress already in place.
    m_worker = std::thread([this] { work(); });
}

void BatchCommand::work() {
    // An exception from the run is kept as text for update to show rather than ending the thread.
    try {
        runBatch(
            m_packs, m_settings, *m_progress, m_control, [this] { wakeOnce(); }, RowsInterval,
            m_fileSystem);
    } catch (...) {
        m_failure = currentExceptionMessage();
    }
    // m_ended is set after m_failure is written, and this final wake bypasses wakeOnce, so the end
    // is signalled even while another wake is pending.
    m_ended = true;
    m_window.wake();
}

void BatchCommand::wakeOnce() {
    // One at a time, so that a busy window's queue empties and it gets to paint.
    if (!m_wakePending.exchange(true))
        m_window.wake();
}

void BatchCommand::abort() {
    // Ignored when no batch runs or an abort was already asked for, so the window shows the abort
    // only once.
    if (!m_running || m_cancel)
        return;
    m_cancel = true;
    m_window.showAborting();
}

void BatchCommand::update() {
    // Cleared first, so a wake the worker posts while this update runs is sent rather than
    // dropped.
    m_wakePending = false;
    if (!m_running)
        return;
    // The end flag is read once so the rows and the summary agree; the join then makes the
    // worker's last writes visible before they are read.
    const bool ended = m_ended;
    if (ended && m_worker.joinable())
        m_worker.join();
    const std::vector<PackStatus> statuses = m_progress->statuses();
    // A row without a pack of its own stays waiting.
    std::vector<std::u16string> states(m_packOfRow.size(), packRowState({}, ended));
    for (std::size_t row = 0; row < m_packOfRow.size(); ++row)
        if (m_packOfRow[row])
            states[row] = packRowState(statuses[*m_packOfRow[row]], ended);
    m_window.showProgress(states, batchFraction(statuses));
    if (!ended)
        return;
    // Not running before the box: its modal loop may deliver another wake.
    m_running = false;
    m_window.setRunning(false);
    if (!m_failure.empty())
        m_window.showMessage(MessageKind::Error, fromUtf8(m_failure));
    // The box is an error box whenever a pack failed, even if the run itself raised nothing.
    const bool anyFailed = std::any_of(statuses.begin(), statuses.end(), [](const auto& status) {
        return status.state == PackState::Failed;
    });
    m_window.showMessage(anyFailed ? MessageKind::Error : MessageKind::Information,
                         batchSummaryText(m_packs, statuses, m_cancel));
}

// After the join m_ended is already true, so update shows the summary if a batch was running.
void BatchCommand::finish() {
    if (m_worker.joinable())
        m_worker.join();
    update();
}

} // namespace echorift
