/*
 * Runs the packs of a batch on worker threads and funnels their progress into BatchProgress, a
 * per-pack store guarded by its own mutex. Batch hands out pack indexes in order under a scheduler
 * mutex. Each worker runs its packs through a PackWindow that turns the extraction's callbacks
 * into updates of that pack's status and entry-line log. The calling thread waits on a condition
 * variable and calls tick between waits. The display thread reads statuses and takeLines while
 * workers write.
 */
#include "extract/BatchRun.h"

#include "extract/ExtractPack.h"
#include "extract/RunMessages.h"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <utility>

namespace echorift {

// Both vectors are sized once to packCount. Every access goes through at(), so a pack index past
// packCount throws instead of growing them.
BatchProgress::BatchProgress(std::size_t packCount, bool keepLines)
    : m_statuses(packCount), m_lines(packCount), m_keepLines(keepLines) {}

std::vector<PackStatus> BatchProgress::statuses() const {
    const std::lock_guard lock(m_mutex);
    return m_statuses;
}

std::vector<LoggedLine> BatchProgress::takeLines(std::size_t pack) {
    const std::lock_guard lock(m_mutex);
    // The pack's list is left empty, so each line is handed out once.
    return std::exchange(m_lines.at(pack), {});
}

void BatchProgress::update(std::size_t pack, const std::function<void(PackStatus&)>& change) {
    const std::lock_guard lock(m_mutex);
    change(m_statuses.at(pack));
}

void BatchProgress::log(std::size_t pack, LoggedLine line) {
    // Read without the lock, since only the constructor sets it.
    if (!m_keepLines)
        return;
    const std::lock_guard lock(m_mutex);
    m_lines.at(pack).push_back(std::move(line));
}

unsigned defaultJobCount() {
    // On two cores two packs at once beat one by a third; more than four were never measured.
    constexpr unsigned most = 4;
    // hardware_concurrency may report 0 when it is unknown, which gives 1 here. Eight cores give
    // 4.
    return std::clamp(std::thread::hardware_concurrency(), 1u, most);
}

namespace {

/// The window of one pack's run: it shows nothing itself, it only keeps the latest values.
class PackWindow final : public RunWindow {
public:
    PackWindow(std::size_t pack, BatchProgress& progress, const BatchControl& control)
        : m_pack(pack), m_progress(progress), m_control(control) {}

    void runStarted(std::int32_t entryCount) override {
        m_progress.update(m_pack, [&](PackStatus& status) { status.entryCount = entryCount; });
    }
    void setEntryLine(const std::string& text) override {
        // The previous entry's line is logged before it is replaced, with the last percentage set
        // while it was current.
        logLine();
        m_line = text;
        m_lineLogged = false;
        m_progress.update(m_pack, [&](PackStatus& status) {
            status.entryLine = text;
            // A new entry starts uncopied.
            status.entryFraction = 0;
        });
    }
    void setPercent(const std::string& text) override {
        m_percent = text;
        m_progress.update(m_pack, [&](PackStatus& status) { status.percent = text; });
    }
    void pumpEvents() override { logLine(); }
    // No line is logged in the middle of an entry; logging waits for pumpEvents, the next entry
    // line or an error.
    void pumpEventsWithinEntry() override {}
    bool cancelRequested() const override { return m_control.cancelRequested(); }
    bool stopRequested() const override { return m_control.stopRequested(); }
    // Routing through showFileError clears any file, reason and damage left by an earlier failure.
    void showError(const std::string& message) override { showFileError(message, {}, {}, {}); }
    void showFileError(const std::string& message, const std::string& file,
                       const std::error_code& error, const PackDamage& damage) override {
        logLine();
        m_progress.update(m_pack, [&](PackStatus& status) {
            status.message = message;
            status.file = file;
            status.error = error;
            status.damage = damage;
        });
    }
    void entryProgress(std::int64_t copied, std::int64_t size) override {
        m_progress.update(m_pack, [&](PackStatus& status) {
            // An entry of size 0 counts as fully copied, which also avoids dividing by zero.
            status.entryFraction = size > 0 ? static_cast<double>(copied) / size : 1.0;
        });
    }
    void outputWritten(std::int64_t size) override {
        m_progress.update(m_pack, [&](PackStatus& status) {
            ++status.filesWritten;
            status.bytesWritten += size;
        });
    }

private:
    /// Keeps the entry line once, with the percentage it was shown beside.
    void logLine() {
        if (m_lineLogged)
            return;
        m_progress.log(m_pack, {m_percent, m_line});
        m_lineLogged = true;
    }

    std::size_t m_pack;
    BatchProgress& m_progress;
    const BatchControl& m_control;
    std::string m_line;
    std::string m_percent;
    // Starts true so that nothing is logged before the first entry line is set.
    bool m_lineLogged = true;
};

PackState stateOf(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Finished:
    // A terminated run counts as finished.
    case RunOutcome::Terminated:
        return PackState::Finished;
    case RunOutcome::Aborted:
        return PackState::Aborted;
    case RunOutcome::Stopped:
        return PackState::Stopped;
    case RunOutcome::Failed:
        break;
    }
    return PackState::Failed;
}

class Batch {
public:
    Batch(const std::vector<BatchPack>& packs, const BatchSettings& settings,
          BatchProgress& progress, const BatchControl& control, FileSystem& fileSystem)
        : m_packs(packs), m_settings(settings), m_progress(progress), m_control(control),
          m_fileSystem(fileSystem) {}

    void run(const std::function<void()>& tick, std::chrono::milliseconds interval) {
        // The job count is at least 1 and never more than the packs: jobs 4 with 2 packs gives 2
        // workers. With no packs nothing starts and the loop below is skipped.
        const std::size_t workerCount =
            std::min<std::size_t>(std::max(m_settings.jobs, 1u), m_packs.size());
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < workerCount; ++i)
            workers.emplace_back([this] { work(); });
        std::unique_lock lock(m_mutex);
        while (m_workersEnded < workerCount) {
            const std::size_t packsEnded = m_packsEnded;
            // The wait ends on a pack ending, all workers ending, or the interval passing.
            m_changed.wait_for(lock, interval, [&] {
                return m_packsEnded != packsEnded || m_workersEnded == workerCount;
            });
            // tick runs without the scheduler lock, so a slow tick does not hold up workers that
            // are taking a pack or reporting one ended.
            lock.unlock();
            tick();
            lock.lock();
        }
    }

private:
    void work() {
        for (;;) {
            std::size_t pack = 0;
            {
                const std::lock_guard lock(m_mutex);
                // Cancel and stop are checked before every pack is taken, so packs not yet taken
                // stay Waiting.
                if (m_next == m_packs.size() || m_control.cancelRequested() ||
                    m_control.stopRequested())
                    break;
                pack = m_next++;
                // Marked under the scheduler's lock, so that packs start in their order.
                m_progress.update(pack,
                                  [](PackStatus& status) { status.state = PackState::Running; });
            }
            // Outside the lock, so up to workerCount packs run at once.
            runPack(pack);
            const std::lock_guard lock(m_mutex);
            ++m_packsEnded;
            m_changed.notify_all();
        }
        const std::lock_guard lock(m_mutex);
        ++m_workersEnded;
        m_changed.notify_all();
    }

    void runPack(std::size_t pack) {
        const ExtractionRequest request{m_packs[pack].path, m_packs[pack].OutDir, m_settings.nSkip,
                                        m_settings.entries};
        PackState state = PackState::Failed;
        try {
            // Any exception leaves the state Failed, with its message and the pack path as the
            // failure's file.
            state = extractPack(pack, request);
        } catch (...) {
            const std::string message = currentExceptionMessage();
            m_progress.update(pack, [&](PackStatus& status) {
                status.message = message;
                status.file = request.src;
            });
        }
        m_progress.update(pack, [&](PackStatus& status) { status.state = state; });
    }

    PackState extractPack(std::size_t pack, const ExtractionRequest& request) {
        PackWindow window(pack, m_progress, m_control);
        // Qualified because the member extractPack hides the free function of the same name.
        const PackExtraction extraction = echorift::extractPack(request, window, m_fileSystem);
        m_progress.update(pack, [&](PackStatus& status) {
            status.choicesChoosingNothing = extraction.tally.choosingNothing;
            status.anyEntryChosen = extraction.tally.anyEntryChosen;
            // A folder that could not be made replaces any failure the run reported.
            if (extraction.folderError) {
                status.message = OutputFolderNotMadeMessage;
                status.file = extraction.failedFolder;
                status.error = extraction.folderError;
            }
        });
        if (extraction.folderError)
            return PackState::Failed;
        // A run that gives no outcome is taken as finished.
        return extraction.outcome ? stateOf(*extraction.outcome) : PackState::Finished;
    }

    const std::vector<BatchPack>& m_packs;
    const BatchSettings& m_settings;
    BatchProgress& m_progress;
    const BatchControl& m_control;
    FileSystem& m_fileSystem;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;
    std::size_t m_packsEnded = 0;
    std::size_t m_workersEnded = 0;
};

} // namespace

void runBatch(const std::vector<BatchPack>& packs, const BatchSettings& settings,
              BatchProgress& progress, const BatchControl& control,
              const std::function<void()>& tick, std::chrono::milliseconds interval,
              FileSystem& fileSystem) {
    // The temporary Batch, and its joined workers, are gone before the final tick, so that tick
    // sees every pack's last values.
    Batch(packs, settings, progress, control, fileSystem).run(tick, interval);
    tick();
}

} // namespace echorift
