#pragma once

#include "extract/BatchRun.h"
#include "platform/FileSystem.h"
#include "ui/run/RunStartWindow.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace echorift {

/// What the batch command needs from the batch window: its list of packs, its output folder,
/// its message boxes, and what it shows of a run.
class BatchWindow : public RunStartWindow {
public:
    /// The packs in the list, in its order.
    virtual std::vector<std::u16string> packPaths() const = 0;
    /// Gives the list the focus after a check did not pass, with row `row` selected if given.
    virtual void focusPack(std::optional<std::size_t> row) = 0;
    /// Takes the list, the folder, the skip option and the extract button away and gives the
    /// abort button while a run lasts (true); the reverse after (false).
    virtual void setRunning(bool running) = 0;
    /// Shows the abort as pressed while the entries in hand are finished.
    virtual void showAborting() = 0;
    /// Shows each pack's row state, in the list's order, and the whole batch's share from 0 to 1.
    virtual void showProgress(const std::vector<std::u16string>& rowStates, double fraction) = 0;
    /// Asks for BatchCommand::update to be called on the window's own thread soon. Called from
    /// the batch's threads: it must only post.
    virtual void wake() = 0;
};

/// The packs that adding `paths` puts at the end of a list holding `listed`: a path that is not
/// a folder as it is, a folder's packs as findPacks finds them on `fileSystem`, those of its
/// subfolders too `withSubfolders`; a pack already listed or given twice is taken once.
std::vector<std::u16string> packsToAdd(const std::vector<std::u16string>& listed,
                                       const std::vector<std::u16string>& paths,
                                       FileSystem& fileSystem = localFileSystem(),
                                       bool withSubfolders = false);

/// The output folder that "出力先フォルダを開く" shows for `window`'s field, while it exists
/// on `fileSystem`.
std::optional<std::u16string> batchFolderToOpen(const RunStartWindow& window,
                                                FileSystem& fileSystem = localFileSystem());

/// The batch's confirmation, naming how many packs it takes, as the main window's asks: two lines
/// parted by a lone carriage return.
std::u16string batchConfirmText(std::size_t packs);

/// The text of the box that ends a batch of `packs` whose packs ended as `statuses` say.
std::u16string batchSummaryText(const std::vector<BatchPack>& packs,
                                const std::vector<PackStatus>& statuses, bool aborted);

/// The batch window's extract command: the same checks and confirmation as the main window's,
/// then every pack of the list on worker threads, its rows' states shown as they change, and a
/// summary at the end. The window sees its own thread only.
class BatchCommand {
public:
    /// Runs with `jobs` packs at once, reading and writing through `fileSystem`.
    explicit BatchCommand(BatchWindow& window, FileSystem& fileSystem = localFileSystem(),
                          unsigned jobs = defaultJobCount());
    /// A batch still running is stopped at once and waited for.
    ~BatchCommand();
    BatchCommand(const BatchCommand&) = delete;
    BatchCommand& operator=(const BatchCommand&) = delete;

    /// Checks every pack of the list (the first that does not pass shows its message with its
    /// path and the system's reason, as the main window does), confirms, makes a missing output
    /// folder after asking, then starts the batch with `nSkip` and returns at once. Nothing
    /// happens while a batch runs.
    void start(std::int32_t nSkip);
    /// Lets every running pack finish its entry in hand and starts no other.
    void abort();
    /// True from start until the end of the batch has been shown.
    bool running() const { return m_running; }
    /// On the window's thread, after wake(): shows the latest row states; once the batch has
    /// ended, gives the window its input back and shows the summary.
    void update();
    /// Waits for the batch's end, then updates.
    void finish();

private:
    void work();
    void wakeOnce();

    BatchWindow& m_window;
    FileSystem& m_fileSystem;
    unsigned m_jobs;
    bool m_running = false;
    std::vector<BatchPack> m_packs;
    /// For each row of the window, its pack in `m_packs`; none for a row whose pack the search
    /// did not take again (the same file twice).
    std::vector<std::optional<std::size_t>> m_packOfRow;
    BatchSettings m_settings;
    std::unique_ptr<BatchProgress> m_progress;
    BatchControl m_control;
    std::atomic<bool> m_cancel = false;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_ended = false;
    /// A wake is on its way to the window: no other is sent until it arrives.
    std::atomic<bool> m_wakePending = false;
    std::string m_failure;
    std::thread m_worker;
};

} // namespace echorift
